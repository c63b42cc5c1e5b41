# Picking the top object under random points through the world-object manager, against a plain loop
# over the same click masks.
add_executable(picking ${CMAKE_CURRENT_LIST_DIR}/picking.cpp)
target_link_libraries(picking PRIVATE qel_world qel_engine benchmark::benchmark)
