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

  install(TARGETS karvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Every command-line tool of src/app/tools.
  get_property(tool_targets DIRECTORY ${PROJECT_SOURCE_DIR}/src/app/tools PROPERTY BUILDSYSTEM_TARGETS)
  foreach(tool ${tool_targets})
    get_target_property(tool_type ${tool} TYPE)
    if(tool_type STREQUAL "EXECUTABLE")
      install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()

  install(FILES ${desktop_dir}/${KARVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${icon_dir}/karvo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${KARVO_APP_ID}.svg)
  foreach(size 48 256)
    install(FILES ${icon_dir}/karvo-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${KARVO_APP_ID}.png)
  endforeach()
  install(FILES ${desktop_dir}/karvo.1 ${desktop_dir}/karvo-ctl.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
set(CPACK_PACKAGE_DESCRIPTION
    "Plays audio CDs digitally from drives and disc images, remembers every disc by its track lengths, scrolls and edits lyrics, builds playlists and detects skipping discs. Other programs drive it over D-Bus and MPRIS.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY karvo-cd)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/karvocd/karvo")
# The libraries come from the binaries themselves; the session bus and the
# X platform plugin are what the program needs besides.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "dbus-session-bus | default-dbus-session-bus, libqt6gui6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "playerctl")
set(CPACK_STRIP_FILES ON)
include(CPack)
