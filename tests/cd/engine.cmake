karvo_test(cd_engine_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/volume_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/sinks_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/track_extract_test.cpp
  LIBS karvo_cd)

# The sound-server sink against a real pulseaudio that the wrapper starts.
add_executable(cd_pulse_tests ${CMAKE_CURRENT_LIST_DIR}/pulse_sink_test.cpp)
target_link_libraries(cd_pulse_tests PRIVATE karvo_cd GTest::gtest GTest::gtest_main)
target_include_directories(cd_pulse_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
set_target_properties(cd_pulse_tests PROPERTIES CROSSCOMPILING_EMULATOR
  "${PROJECT_SOURCE_DIR}/tests/support/with_pulse.sh;env;KARVO_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
gtest_discover_tests(cd_pulse_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)
