# Fuzz targets for texts from users and old files; seeds in texts/corpus/<target>.
karvo_fuzzer(fuzz_profile_text SOURCES texts/fuzz_profile_text.cpp texts/entry_points.cpp LIBS karvo_core)
karvo_fuzzer(fuzz_typed_text SOURCES texts/fuzz_typed_text.cpp texts/entry_points.cpp LIBS karvo_core)
