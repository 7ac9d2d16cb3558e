# Installs the build into a scratch prefix and builds the .deb, then checks
# that the desktop finds what it needs: the program and tools, the desktop
# entry with the names it refers to, the icon at its sizes, the man pages.
#   cmake -DBUILD_DIR=... -DOUT=... -P install_check.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${OUT}/usr
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(app io.github.karvocd.Karvo)
set(missing "")
foreach(f bin/karvo bin/karvo-ctl
          share/applications/${app}.desktop
          share/icons/hicolor/scalable/apps/${app}.svg
          share/icons/hicolor/48x48/apps/${app}.png
          share/icons/hicolor/256x256/apps/${app}.png
          share/man/man1/karvo.1 share/man/man1/karvo-ctl.1
          share/doc/karvo-cd/help/index.html)
  if(NOT EXISTS ${OUT}/usr/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()

# A PNG's width and height are the 32-bit big-endian numbers at byte 16.
foreach(size 48 256)
  file(READ ${OUT}/usr/share/icons/hicolor/${size}x${size}/apps/${app}.png header OFFSET 16 LIMIT 8 HEX)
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

file(STRINGS ${OUT}/usr/share/applications/${app}.desktop entry)
foreach(line "Exec=karvo" "Icon=${app}" "Type=Application")
  list(FIND entry "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

execute_process(COMMAND cpack -G DEB -B ${OUT}/deb WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "cpack failed: ${err}")
endif()
file(GLOB deb ${OUT}/deb/*.deb)
execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends)
foreach(package libqt6widgets6 libqt6dbus6 dbus-session-bus)
  string(FIND "${depends}" "${package}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package does not depend on ${package}: ${depends}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE contents)
string(FIND "${contents}" "./usr/share/applications/${app}.desktop" at)
if(at LESS 0)
  message(FATAL_ERROR "the package lacks the desktop entry:\n${contents}")
endif()
