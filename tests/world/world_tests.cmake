# World objects without drawing: descriptions, manager, deletion, activation, state events, polygons,
# scene description files.
qel_add_test(qel_world_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/world_objects_test.cpp ${CMAKE_CURRENT_LIST_DIR}/scene_files_test.cpp
    LINKS qel_world qel_test_support)

# World objects on the offscreen OpenGL context: sprite caches, masks, picking, drawing, the demo location.
qel_add_test(qel_world_gl_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/world_picking_test.cpp
    LINKS qel_world qel_test_support
    LABELS gl)
# The demo location is read from the data tree beside the program.
add_dependencies(qel_world_gl_tests qel_data)
