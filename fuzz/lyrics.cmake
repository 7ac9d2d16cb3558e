# Fuzz target for the song file readers; seeds in lyrics/corpus/song_file.
karvo_fuzzer(fuzz_song_file SOURCES lyrics/song_file_fuzzer.cpp lyrics/entry_points.cpp LIBS karvo_core)
# Fuzz target for the LRC, enhanced LRC and UltraStar readers; seeds in lyrics/corpus/lyrics_file.
karvo_fuzzer(fuzz_lyrics_file SOURCES lyrics/lyrics_file_fuzzer.cpp lyrics/entry_points.cpp LIBS karvo_core)
