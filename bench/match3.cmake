# One whole frame of the first match-3 game per chip (update, world objects, recorded drawing calls), during
# a cascade and at rest, on a 10 x 10 and a 20 x 20 board.
add_executable(match3 ${CMAKE_CURRENT_LIST_DIR}/match3.cpp)
target_link_libraries(match3 PRIVATE qel_match3 qel_engine benchmark::benchmark)
