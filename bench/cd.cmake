karvo_bench(cd_engine_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cd_engine_bench.cpp
  LIBS karvo_cd)
karvo_bench(cd_image_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cd_image_bench.cpp
  LIBS karvo_cd)
