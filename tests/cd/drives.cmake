karvo_test(image_drive_tests SOURCES image_drive_test.cpp LIBS karvo_cd)
karvo_test(drive_choice_tests SOURCES drive_choice_test.cpp LIBS karvo_cd)
