# Where cmake --install puts the program and its desktop files, and the .deb
# that CPack builds from the same rules.
# Named after the package, not the CMake project.
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR share/doc/karvo-cd)
endif()
include(GNUInstallDirs)

set(KARVO_APP_ID io.github.karvocd.Karvo)
set(desktop_dir ${PROJECT_SOURCE_DIR}/src/resources/desktop)

if(KARVO_BUILD_UI)
  # The icon is drawn by code at build time, as SVG and at the PNG sizes.
  add_executable(karvo-icon ${PROJECT_SOURCE_DIR}/src/app/desktop/icon_tool.cpp)
  target_link_libraries(karvo-icon PRIVATE Qt6::Gui)
  set(icon_dir ${CMAKE_BINARY_DIR}/icons)
  set(icon_files ${icon_dir}/karvo.svg ${icon_dir}/karvo-48.png ${icon_dir}/karvo-256.png)
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:karvo-icon> ${icon_dir}
    DEPENDS karvo-icon
    COMMENT "Drawing the icon")
  add_custom_target(karvo-icons ALL DEPENDS ${icon_files})

  # Man pages, the changelog and the copyright go in as Debian wants them:
  # compressed with gzip -9n (no name, no time stamp, so the bytes repeat).
  set(packed_dir ${CMAKE_BINARY_DIR}/packed)
  function(karvo_packed source name)
    add_custom_command(OUTPUT ${packed_dir}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packed_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${packed_dir}/${name}
      COMMAND gzip -9nf ${packed_dir}/${name}
      DEPENDS ${source} VERBATIM)
    set_property(GLOBAL APPEND PROPERTY karvo_packed_files ${packed_dir}/${name}.gz)
  endfunction()

  # The program and every command-line tool of src/app/tools, each with its
  # man page src/resources/desktop/<program>.1: a tool without one does not
  # configure. The metainfo lists them too (provides).
  set(programs karvo)
  get_property(tool_targets DIRECTORY ${PROJECT_SOURCE_DIR}/src/app/tools PROPERTY BUILDSYSTEM_TARGETS)
  foreach(tool ${tool_targets})
    get_target_property(tool_type ${tool} TYPE)
    if(tool_type STREQUAL "EXECUTABLE")
      list(APPEND programs ${tool})
    endif()
  endforeach()
  foreach(program ${programs})
    if(NOT EXISTS ${desktop_dir}/${program}.1)
      message(FATAL_ERROR "${program} has no man page: write src/resources/desktop/${program}.1")
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    karvo_packed(${desktop_dir}/${program}.1 ${program}.1)
    install(FILES ${packed_dir}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  karvo_packed(${PROJECT_SOURCE_DIR}/packaging/changelog changelog)
  get_property(packed GLOBAL PROPERTY karvo_packed_files)
  add_custom_target(karvo-packed ALL DEPENDS ${packed})

  install(FILES ${desktop_dir}/${KARVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop_dir}/${KARVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${desktop_dir}/${KARVO_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME ${KARVO_APP_ID}.xml)
  install(FILES ${icon_dir}/karvo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${KARVO_APP_ID}.svg)
  foreach(size 48 256)
    install(FILES ${icon_dir}/karvo-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${KARVO_APP_ID}.png)
  endforeach()
  install(FILES ${packed_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The help pages are built into the program; these copies are for reading outside it.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/resources/help/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/help
          FILES_MATCHING PATTERN "*.html")
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karvo-cd)
set(CPACK_PACKAGE_VENDOR "Karvo CD")
set(CPACK_PACKAGE_CONTACT "Karvo CD maintainers <maintainers@karvocd.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CD player with a sing-along side")
# Lines of the extended description stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Plays audio CDs digitally from drives and disc images, remembers every\ndisc by its track lengths, scrolls and edits lyrics, builds playlists and\ndetects skipping discs. Other programs drive it over D-Bus and MPRIS.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY karvo-cd)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/karvocd/karvo")
# The libraries come from the binaries themselves (libqt6gui6, which holds
# the X platform plugin, among them); the session bus is what the program
# needs besides.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "default-dbus-session-bus | dbus-session-bus")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "playerctl")
set(CPACK_STRIP_FILES ON)
include(CPack)
