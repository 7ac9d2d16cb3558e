# karvo_sources(TARGET src...): adds sources of one subsystem folder to its
# library. karvo_core, the whole model, stands for the library of the folder
# it is called in (src/lyrics: karvo_lyrics).
function(karvo_sources target)
  if(target STREQUAL "karvo_core")
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(target karvo_${folder})
  endif()
  target_sources(${target} PRIVATE ${ARGN})
endfunction()

# karvo_test(NAME SOURCES a.cpp b.cpp LIBS lib...): one GoogleTest executable.
# GUI tests run on the offscreen platform with a private runtime folder.
function(karvo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The variables are set by running the test through env: a list in the
  # ENVIRONMENT property loses all but its first entry on its way through
  # test discovery.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;QT_QPA_PLATFORM=offscreen;KARVO_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp;KARVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()
