# The match-3 board's run finder and one full cascade settle (resolution, falls, new chips, until no run
# is left) on the real world-object manager, against the same rules on a plain flat array.
add_executable(match3 ${CMAKE_CURRENT_LIST_DIR}/match3.cpp)
target_link_libraries(match3 PRIVATE qel_match3 qel_engine benchmark::benchmark)
