# Fuzz targets for the database and settings readers; seeds in database/corpus/<target>.
foreach(target disc_collection track_collection settings_record discid_answer)
  karvo_fuzzer(fuzz_${target} SOURCES database/fuzz_${target}.cpp database/entry_points.cpp LIBS karvo_core)
endforeach()
