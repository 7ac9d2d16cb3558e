karvo_bench(player_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/player/tick_bench.cpp LIBS karvo_core karvo_cd GTest::gtest)
target_include_directories(player_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
