karvo_test(image_drive_tests SOURCES image_drive_test.cpp LIBS karvo_cd)
karvo_test(cue_sheet_tests SOURCES cue_sheet_test.cpp LIBS karvo_cd)
karvo_test(drive_choice_tests SOURCES drive_choice_test.cpp LIBS karvo_cd)
if(TARGET karvo-disc AND TARGET karvo-demo-image)
  karvo_test(cd_tools_tests SOURCES tools_test.cpp rips_test.cpp LIBS karvo_core karvo_cd)
  target_compile_definitions(cd_tools_tests PRIVATE KARVO_DISC_TOOL="$<TARGET_FILE:karvo-disc>"
                                                    KARVO_DEMO_IMAGE_TOOL="$<TARGET_FILE:karvo-demo-image>")
  add_dependencies(cd_tools_tests karvo-disc karvo-demo-image)
endif()
karvo_test(disc_names_tests SOURCES disc_names_test.cpp LIBS karvo_cd PkgConfig::DISCID PkgConfig::CDIO)
# PhysicalDrive over a scripted drive: fake_cdio.cpp stands in for libcdio's
# device calls and the kernel's device check.
karvo_test(physical_drive_tests
  SOURCES physical_drive_test.cpp fake_cdio.cpp ${PROJECT_SOURCE_DIR}/src/cd/physical_drive.cpp
  LIBS karvo_cd PkgConfig::CDIO)
