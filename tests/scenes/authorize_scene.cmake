# The main menu on a loaded menu layer: the first start asking for a player, the intro and its skip
# button, the difficulty choice, a new game over a saved one.
qel_add_test(qel_authorize_scene_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/authorize_scene_test.cpp
    LINKS qel_scenes qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_authorize_scene_tests qel_vfs)
target_compile_definitions(qel_authorize_scene_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
