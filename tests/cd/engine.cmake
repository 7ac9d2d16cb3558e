karvo_test(cd_engine_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/volume_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/sinks_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/track_extract_test.cpp
  LIBS karvo_cd)
