karvo_test(records_tests SOURCES object_stream_test.cpp LIBS karvo_core)
