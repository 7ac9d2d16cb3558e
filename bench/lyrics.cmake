karvo_bench(lyrics_bench SOURCES lyrics_bench.cpp LIBS karvo_core)
karvo_bench(lyrics_import_bench SOURCES lyrics_import_bench.cpp LIBS karvo_core)
