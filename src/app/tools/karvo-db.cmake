# karvo-db: reads the database and settings files of a data directory.
add_executable(karvo-db karvo_db.cpp)
target_link_libraries(karvo-db PRIVATE karvo_database)
