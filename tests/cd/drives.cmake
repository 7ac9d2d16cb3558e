karvo_test(image_drive_tests SOURCES image_drive_test.cpp LIBS karvo_cd)
