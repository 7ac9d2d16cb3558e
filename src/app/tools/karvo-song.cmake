# karvo-song: a track's song in and out of LRC, enhanced LRC and UltraStar TXT, and from LRCLIB. No Qt.
add_executable(karvo-song ${CMAKE_CURRENT_LIST_DIR}/karvo_song.cpp ${CMAKE_CURRENT_LIST_DIR}/tool_disc.cpp)
target_link_libraries(karvo-song PRIVATE karvo_lyrics)
