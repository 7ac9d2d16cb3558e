# Whole-process figures of the sing-along display: `cmake --build --preset
# default --target sing_along_sync` (sync, frame rate, CPU beside mpv, CPU when stopped)
# `--target stage_bench` (the stage display beside mpv, its frame lag) and
# `--target window_cpu` (the main window at three sizes beside mpv without video).
if(KARVO_BUILD_UI)
  # A full painted round of ten parts (goal: under 1 ms).
  karvo_bench(sing_along_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/sing_along_bench.cpp LIBS karvo_ui karvo_core)
  add_custom_target(sing_along_sync
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/sing_along_sync.sh ${CMAKE_BINARY_DIR}
    DEPENDS karvo-sync-log karvo-demo-image
    USES_TERMINAL)
  # The stage display at 1920x1080 beside mpv with karaoke subtitles, under Xvfb.
  add_custom_target(stage_bench
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/stage_bench.sh ${CMAKE_BINARY_DIR}
    DEPENDS karvo-sync-log karvo-demo-image
    USES_TERMINAL)
  # What a window woken for every frame costs before it draws: window_cpu's reference.
  add_executable(frame_floor ${CMAKE_CURRENT_LIST_DIR}/frame_floor.cpp)
  target_link_libraries(frame_floor PRIVATE Qt6::Widgets PkgConfig::XCB)
  add_custom_target(window_cpu
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/window_cpu.sh ${CMAKE_BINARY_DIR}
    DEPENDS karvo karvo-ctl karvo-demo-image frame_floor
    USES_TERMINAL)
endif()
