# Drops on a hidden-object scene through the game's update, with pictures on the offscreen OpenGL context:
# items used on the scene, combined scene objects, the misclick penalty's effect.
qel_add_test(qel_games_drops_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/find_object_drops_test.cpp
    LINKS qel_games qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS gl)
add_dependencies(qel_games_drops_tests qel_vfs)
target_compile_definitions(qel_games_drops_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
