karvo_test(cd_engine_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_test.cpp
  LIBS karvo_cd)
