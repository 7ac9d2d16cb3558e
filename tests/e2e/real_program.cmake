# The real karvo on a private bus and X server, asked as other programs would.
add_executable(band-grab ${CMAKE_CURRENT_LIST_DIR}/band_grab.cpp)
target_link_libraries(band-grab PRIVATE Qt6::Gui)
set(KARVO_E2E_SESSION ${CMAKE_CURRENT_LIST_DIR}/run_session.sh)
set(KARVO_E2E_WORK ${CMAKE_BINARY_DIR}/test-tmp)
add_test(NAME e2e.real_second_start_and_ctl
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/second_start_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-demo-image> ${KARVO_E2E_WORK}/e2e-real-ctl)
add_test(NAME e2e.real_lyrics_scroll
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/lyrics_scroll_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-demo-image> $<TARGET_FILE:band-grab>
                 ${KARVO_E2E_WORK}/e2e-real-lyrics)
# The same with the band's rounds drawn in its bitmap and sent as cells.
add_test(NAME e2e.real_lyrics_scroll_bitmap
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/lyrics_scroll_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-demo-image> $<TARGET_FILE:band-grab>
                 ${KARVO_E2E_WORK}/e2e-real-lyrics-bitmap)
set_tests_properties(e2e.real_lyrics_scroll_bitmap PROPERTIES ENVIRONMENT KARVO_SERVER_BAND=0)
# At a fractional device pixel ratio, where Qt rounds the band's place its own way.
add_test(NAME e2e.real_lyrics_scroll_fractional
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/lyrics_scroll_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-demo-image> $<TARGET_FILE:band-grab>
                 ${KARVO_E2E_WORK}/e2e-real-lyrics-fractional)
set_tests_properties(e2e.real_lyrics_scroll_fractional PROPERTIES ENVIRONMENT QT_SCALE_FACTOR=1.5)
add_test(NAME e2e.real_skip_detection
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/skip_detection_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-db> $<TARGET_FILE:karvo-demo-image>
                 ${KARVO_E2E_WORK}/e2e-real-skip)
# Beside a sound server of its own: the stream, its volume, images opened from elsewhere.
add_test(NAME e2e.real_desktop
         COMMAND ${KARVO_E2E_SESSION} ${PROJECT_SOURCE_DIR}/tests/support/with_pulse.sh
                 ${CMAKE_CURRENT_LIST_DIR}/desktop_e2e.sh $<TARGET_FILE:karvo> $<TARGET_FILE:karvo-ctl>
                 $<TARGET_FILE:karvo-demo-image> ${KARVO_E2E_WORK}/e2e-real-desktop)
add_test(NAME e2e.real_rip_images
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/rip_images_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-disc> $<TARGET_FILE:karvo-demo-image>
                 ${KARVO_E2E_WORK}/e2e-real-rips)
add_test(NAME e2e.real_saves
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/saves_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-db> $<TARGET_FILE:karvo-demo-image>
                 ${KARVO_E2E_WORK}/e2e-real-saves)
add_test(NAME e2e.real_other_user
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/other_user_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-demo-image> ${KARVO_E2E_WORK}/e2e-real-other-user)
add_test(NAME e2e.real_stage
         COMMAND ${KARVO_E2E_SESSION} ${CMAKE_CURRENT_LIST_DIR}/stage_e2e.sh $<TARGET_FILE:karvo>
                 $<TARGET_FILE:karvo-ctl> $<TARGET_FILE:karvo-demo-image> $<TARGET_FILE:band-grab>
                 ${KARVO_E2E_WORK}/e2e-real-stage)
set_tests_properties(e2e.real_stage PROPERTIES ENVIRONMENT
                     "KARVO_E2E_SCREENS=-screen 0 1920x1080x24 -screen 1 1920x1080x24")
set_tests_properties(e2e.real_second_start_and_ctl e2e.real_lyrics_scroll e2e.real_lyrics_scroll_bitmap
                     e2e.real_lyrics_scroll_fractional e2e.real_skip_detection e2e.real_desktop e2e.real_rip_images
                     e2e.real_saves e2e.real_other_user e2e.real_stage PROPERTIES TIMEOUT 90 LABELS e2e)
set_tests_properties(e2e.real_other_user PROPERTIES SKIP_RETURN_CODE 77)
