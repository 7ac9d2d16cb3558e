# Whole-process figures of the sing-along display: `cmake --build --preset
# default --target sing_along_sync` (sync, frame rate, CPU beside mpv, CPU when stopped).
if(KARVO_BUILD_UI)
  add_custom_target(sing_along_sync
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/sing_along_sync.sh ${CMAKE_BINARY_DIR}
    DEPENDS karvo-sync-log karvo-demo-image
    USES_TERMINAL)
endif()
