# Loading the demo location through the controller (description, layouts, pictures) against reading and
# decoding exactly the files that load reads, recorded during one load; with the load's memory figures.
add_executable(location_load ${CMAKE_CURRENT_LIST_DIR}/location_load.cpp)
target_link_libraries(location_load PRIVATE qel_controller qel_world qel_engine benchmark::benchmark)
# The play state's reset between rounds is the tests' own.
target_include_directories(location_load PRIVATE ${CMAKE_SOURCE_DIR}/tests)
add_dependencies(location_load qel_data qel_vfs)
