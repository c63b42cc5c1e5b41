# The location map over the play screen: built from a location and the player's progress, its fade, the
# choice it hands to the controller, its locked and finished spots, its menu button and its drawing; the
# game-flow mode and the closing comics on the way out, the debug unlock and the hint overlay.
qel_add_test(qel_global_map_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/global_map_flow_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/global_map_travel_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_global_map_tests qel_vfs)
target_compile_definitions(qel_global_map_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")

# The same map drawn on the offscreen OpenGL context and read back at chosen pixels.
qel_add_test(qel_global_map_gl_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/global_map_render_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS gl)
add_dependencies(qel_global_map_gl_tests qel_vfs)
target_compile_definitions(qel_global_map_gl_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
