# The in-game navigation dialogs: the closing message, the comic pages, the notepad, the level map, the list
# of games and the strategy guide.
qel_add_test(qel_nav_dialogs_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/final_dialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/comics_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/notepad_dialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/map_levels_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/show_all_game_dialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/strategy_guide_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_nav_dialogs_tests qel_vfs)
target_compile_definitions(qel_nav_dialogs_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
