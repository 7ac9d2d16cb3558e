karvo_bench(cd_engine_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cd_engine_bench.cpp
  LIBS karvo_cd)
