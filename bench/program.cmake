karvo_bench(program_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/program/fit_search_bench.cpp LIBS karvo_core)
target_include_directories(program_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
