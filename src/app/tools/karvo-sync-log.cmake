add_executable(karvo-sync-log ${CMAKE_CURRENT_LIST_DIR}/karvo_sync_log.cpp)
target_link_libraries(karvo-sync-log PRIVATE karvo_ui karvo_core karvo_cd)
