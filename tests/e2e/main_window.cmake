# The real karvo window under Xvfb.
add_executable(screen-grab ${CMAKE_CURRENT_LIST_DIR}/screen_grab.cpp)
target_link_libraries(screen-grab PRIVATE Qt6::Gui)
add_test(NAME e2e.main_window_plays_the_demo_disc
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/main_window_e2e.sh $<TARGET_FILE:karvo> $<TARGET_FILE:karvo-demo-image>
                 $<TARGET_FILE:screen-grab> ${CMAKE_BINARY_DIR}/test-tmp/e2e-main-window)
set_tests_properties(e2e.main_window_plays_the_demo_disc PROPERTIES TIMEOUT 60 LABELS e2e)

# The real karvo under a headless Wayland compositor.
add_executable(strip-place ${CMAKE_CURRENT_LIST_DIR}/strip_place.cpp)
target_link_libraries(strip-place PRIVATE Qt6::Gui)
add_test(NAME e2e.wayland_main_window
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/wayland_session.sh ${CMAKE_CURRENT_LIST_DIR}/wayland_e2e.sh
                 $<TARGET_FILE:karvo> $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-demo-image>
                 $<TARGET_FILE:strip-place> ${CMAKE_BINARY_DIR}/test-tmp/e2e-wayland)
set_tests_properties(e2e.wayland_main_window PROPERTIES TIMEOUT 60 LABELS e2e)
# The stage display on the chosen one of two Wayland outputs.
add_test(NAME e2e.wayland_stage_outputs
         COMMAND ${CMAKE_COMMAND} -E env KARVO_E2E_OUTPUTS=2
                 ${CMAKE_CURRENT_LIST_DIR}/wayland_session.sh ${CMAKE_CURRENT_LIST_DIR}/wayland_outputs_e2e.sh
                 $<TARGET_FILE:karvo> $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-demo-image>
                 $<TARGET_FILE:strip-place> ${CMAKE_BINARY_DIR}/test-tmp/e2e-wayland-outputs)
set_tests_properties(e2e.wayland_stage_outputs PROPERTIES TIMEOUT 60 LABELS e2e)
