#Object streams, disc and track records, the in - memory database.
karvo_sources(karvo_database object_stream.cpp buffered_file_stream.cpp records.cpp database.cpp)
