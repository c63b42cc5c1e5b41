# The level end window on a loaded play-screen layer.
qel_add_test(qel_level_end_dialog_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_end_dialog_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_level_end_dialog_tests qel_vfs)
target_compile_definitions(qel_level_end_dialog_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
