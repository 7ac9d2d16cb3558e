karvo_bench(cd_engine_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cd_engine_bench.cpp
  LIBS karvo_cd)
target_include_directories(cd_engine_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
karvo_bench(cd_image_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cd_image_bench.cpp
  LIBS karvo_cd)
