# The main menu's galleries and the extras' file saving.
qel_add_test(qel_galleries_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/galleries_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_galleries_tests qel_vfs)
target_compile_definitions(qel_galleries_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")

# The mini-games menu, its level list and the part map of the mini-games mode.
qel_add_test(qel_mini_games_menu_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/mini_games_menu_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_mini_games_menu_tests qel_vfs)
target_compile_definitions(qel_mini_games_menu_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
