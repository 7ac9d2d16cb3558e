add_executable(karvo-disc ${CMAKE_CURRENT_LIST_DIR}/karvo_disc.cpp ${CMAKE_CURRENT_LIST_DIR}/tool_disc.cpp)
target_link_libraries(karvo-disc PRIVATE karvo_program)
