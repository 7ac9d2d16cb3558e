add_executable(karvo-demo-image ${CMAKE_CURRENT_LIST_DIR}/karvo_demo_image.cpp ${CMAKE_CURRENT_LIST_DIR}/demo_songs.cpp)
target_link_libraries(karvo-demo-image PRIVATE karvo_lyrics)
