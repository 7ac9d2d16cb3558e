karvo_bench(lyrics_bench SOURCES lyrics_bench.cpp LIBS karvo_core)
