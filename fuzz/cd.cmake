# Fuzz target for the cue sheet parser and image reader; seeds in cd/corpus/cue_sheet.
karvo_fuzzer(fuzz_cue_sheet SOURCES cd/fuzz_cue_sheet.cpp cd/entry_points.cpp LIBS karvo_cd)
