karvo_test(database_files_tests SOURCES real48_test.cpp settings_record_test.cpp database_files_test.cpp shelves_test.cpp
           LIBS karvo_core)
if(TARGET karvo-db)
  karvo_test(karvo_db_tool_tests SOURCES karvo_db_test.cpp LIBS karvo_core)
  target_compile_definitions(karvo_db_tool_tests PRIVATE KARVO_DB_PROGRAM="$<TARGET_FILE:karvo-db>")
  add_dependencies(karvo_db_tool_tests karvo-db)
endif()
karvo_test(database_corpus_tests SOURCES corpus_test.cpp ${PROJECT_SOURCE_DIR}/fuzz/database/entry_points.cpp
           LIBS karvo_core)
target_include_directories(database_corpus_tests PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/database)
