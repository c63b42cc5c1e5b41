# The settings, records and help dialogs on a loaded layer, with profiles kept in the test's own folder.
qel_add_test(qel_settings_dialogs_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/setting_dialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/records_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/help_dialog_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_settings_dialogs_tests qel_vfs)
target_compile_definitions(qel_settings_dialogs_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
