# The main menu's dialogs on a loaded menu layer: the profile list with its rename and delete, the title
# card, the custom difficulty and the play confirmation.
qel_add_test(qel_menu_dialogs_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_list_dialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/title_game_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/custom_difficulty_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/play_game_confirm_dialog_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_menu_dialogs_tests qel_vfs)
target_compile_definitions(qel_menu_dialogs_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
