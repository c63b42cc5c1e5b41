# The mini-games-mode scene on a loaded layer 0 with its own levels.
qel_add_test(qel_base_game_scene_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/base_game_scene_test.cpp
    LINKS qel_scenes qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS unit)
# Layout files are read through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_base_game_scene_tests qel_vfs)
target_compile_definitions(qel_base_game_scene_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
