# Installs the build into a scratch prefix and builds the .deb, then checks
# that the desktop finds what it needs (the program and tools each with a man
# page, the desktop entry with the names it refers to, the media types, the
# icon at its sizes, the AppStream metainfo) and that Debian's own tools
# accept it: desktop-file-validate, appstreamcli and lintian.
#   cmake -DBUILD_DIR=... -DOUT=... -P install_check.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${OUT}/usr
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(app io.github.karvocd.Karvo)
set(share ${OUT}/usr/share)
file(GLOB programs RELATIVE ${OUT}/usr/bin ${OUT}/usr/bin/*)
list(SORT programs)
set(missing "")
foreach(f bin/karvo bin/karvo-ctl
          share/applications/${app}.desktop
          share/metainfo/${app}.metainfo.xml
          share/mime/packages/${app}.xml
          share/icons/hicolor/scalable/apps/${app}.svg
          share/icons/hicolor/48x48/apps/${app}.png
          share/icons/hicolor/256x256/apps/${app}.png
          share/doc/karvo-cd/copyright share/doc/karvo-cd/changelog.gz
          share/doc/karvo-cd/help/index.html
          share/karvo-cd/translations/karvo_de.qm share/karvo-cd/translations/karvo_fr.qm)
  if(NOT EXISTS ${OUT}/usr/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
foreach(program ${programs})
  if(NOT EXISTS ${share}/man/man1/${program}.1.gz)
    list(APPEND missing "share/man/man1/${program}.1.gz")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()

# A PNG's width and height are the 32-bit big-endian numbers at byte 16.
foreach(size 48 256)
  file(READ ${share}/icons/hicolor/${size}x${size}/apps/${app}.png header OFFSET 16 LIMIT 8 HEX)
  math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${want}" 2 -1 want)
  string(LENGTH "${want}" n)
  math(EXPR pad "8 - ${n}")
  string(REPEAT "0" ${pad} zeros)
  set(want "${zeros}${want}${zeros}${want}")
  if(NOT header STREQUAL want)
    message(FATAL_ERROR "the ${size} pixel icon has the header ${header}, expected ${want}")
  endif()
endforeach()

# Runs a checker; its complaints end the test.
function(accepted what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "${what} refused it:\n${out}${err}")
  endif()
endfunction()

# The desktop entry opens files in the player, for the media types it reads.
set(desktop_file ${share}/applications/${app}.desktop)
accepted(desktop-file-validate desktop-file-validate ${desktop_file})
file(STRINGS ${desktop_file} entry)
foreach(line "Exec=karvo %f" "Icon=${app}" "Type=Application")
  list(FIND entry "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
list(FILTER entry INCLUDE REGEX "^MimeType=")
string(REGEX REPLACE "^MimeType=" "" types "${entry}")
# The entry's list separator is CMake's too.
string(REGEX REPLACE ";$" "" types "${types}")
if(NOT types)
  message(FATAL_ERROR "the desktop entry names no media types")
endif()
# Each type is known to the desktop: shared-mime-info's or ours.
file(READ /usr/share/mime/packages/freedesktop.org.xml known)
file(READ ${share}/mime/packages/${app}.xml ours)
file(READ ${share}/metainfo/${app}.metainfo.xml metainfo)
foreach(type ${types})
  string(FIND "${known}${ours}" "type=\"${type}\"" at)
  if(at LESS 0)
    message(FATAL_ERROR "no MIME definition of ${type} is installed")
  endif()
  string(FIND "${metainfo}" "<mediatype>${type}</mediatype>" at)
  if(at LESS 0)
    message(FATAL_ERROR "the metainfo does not provide ${type}")
  endif()
endforeach()

# The metainfo names every installed program.
accepted(appstreamcli appstreamcli validate --no-net ${share}/metainfo/${app}.metainfo.xml)
string(REGEX MATCHALL "<binary>[^<]*</binary>" provided "${metainfo}")
string(REGEX REPLACE "</?binary>" "" provided "${provided}")
list(SORT provided)
if(NOT provided STREQUAL programs)
  message(FATAL_ERROR "the metainfo provides ${provided}; installed are ${programs}")
endif()

execute_process(COMMAND cpack -G DEB -B ${OUT}/deb WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "cpack failed: ${err}")
endif()
file(GLOB deb ${OUT}/deb/*.deb)
execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends)
string(STRIP "${depends}" depends)
foreach(package libqt6widgets6 libqt6dbus6 libpulse0 dbus-session-bus)
  string(FIND "${depends}" "${package}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package does not depend on ${package}: ${depends}")
  endif()
endforeach()
# Each dependency once, whatever its version.
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE " *[,|] *" ";" names "${names}")
set(once ${names})
list(REMOVE_DUPLICATES once)
if(NOT once STREQUAL names)
  message(FATAL_ERROR "a dependency is listed twice: ${depends}")
endif()
execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE contents)
foreach(f applications/${app}.desktop metainfo/${app}.metainfo.xml karvo-cd/translations/karvo_de.qm)
  string(FIND "${contents}" "./usr/share/${f}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package lacks ${f}:\n${contents}")
  endif()
endforeach()

# The packaged programs carry no symbols or debug info.
execute_process(COMMAND dpkg-deb -x ${deb} ${OUT}/unpacked)
foreach(program ${programs})
  execute_process(COMMAND readelf -S ${OUT}/unpacked/usr/bin/${program} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.symtab|\\.debug_")
    message(FATAL_ERROR "${program} is not stripped in the package")
  endif()
endforeach()

accepted(lintian lintian --fail-on error ${deb})
