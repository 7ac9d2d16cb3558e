karvo_bench(database_files_bench SOURCES database_files_bench.cpp LIBS karvo_core)
karvo_bench(shelf_bench SOURCES shelf_bench.cpp LIBS karvo_core)
target_include_directories(shelf_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
if(KARVO_BUILD_UI)
  # The viewer over the tests' player fixture.
  karvo_bench(shelf_ui_bench SOURCES shelf_ui_bench.cpp LIBS karvo_ui karvo_cd GTest::gtest)
  target_include_directories(shelf_ui_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests
                                                    ${PROJECT_SOURCE_DIR}/tests/player)
endif()
