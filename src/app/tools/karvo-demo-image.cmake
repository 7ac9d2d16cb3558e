add_executable(karvo-demo-image ${CMAKE_CURRENT_LIST_DIR}/karvo_demo_image.cpp)
target_link_libraries(karvo-demo-image PRIVATE karvo_cd)
