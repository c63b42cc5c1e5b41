# The hidden-object game's per-frame update on a loaded play screen: where a click goes, what the tutorial,
# the HUD and the penalty hold back, ways to other sub-locations, the developer's cheat keys and overlay,
# wrong-click marks and secret timers.
qel_add_test(qel_games_update_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/find_object_update_test.cpp
    LINKS qel_games qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
# Layout files are read through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_games_update_tests qel_vfs)
target_compile_definitions(qel_games_update_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
