# The scenario actions of scene objects and the effects of their states, driven through the hidden-object
# game's per-frame update on a small play screen; the results of finished sub-games.
qel_add_test(qel_games_actions_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/find_object_actions_test.cpp
    LINKS qel_games qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_games_actions_tests qel_vfs)
target_compile_definitions(qel_games_actions_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
