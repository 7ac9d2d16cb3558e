# The data files: KARVO.CDI, KARVO.TRI and the settings record in KARVO.DAT.
karvo_sources(karvo_database real48.cpp settings_record.cpp atomic_file.cpp database_files.cpp)
