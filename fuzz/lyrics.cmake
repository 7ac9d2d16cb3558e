karvo_fuzzer(song_file_fuzzer SOURCES song_file_fuzzer.cpp LIBS karvo_core)
