karvo_test(database_files_tests SOURCES real48_test.cpp settings_record_test.cpp database_files_test.cpp
           LIBS karvo_core)
