# The hidden-object variants on a small play screen: the collect-all scene's completion, the coincidence
# scene's place description, and their making and saving through the controller's factory.
qel_add_test(qel_games_variants_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/find_variants_test.cpp
    LINKS qel_games qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_games_variants_tests qel_vfs)
target_compile_definitions(qel_games_variants_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
