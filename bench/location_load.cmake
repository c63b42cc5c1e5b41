# Loading the demo location through the controller (description, layouts, pictures) against reading and
# decoding the same files with no game logic.
add_executable(location_load ${CMAKE_CURRENT_LIST_DIR}/location_load.cpp)
target_link_libraries(location_load PRIVATE qel_controller qel_world qel_engine benchmark::benchmark)
add_dependencies(location_load qel_data qel_vfs)
