# The tutorial's balloon on a loaded play-screen layer, driven through the tutorial's balloon adapter.
qel_add_test(qel_hint_dialog_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/hint_dialog_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS unit)
# Layout files are read through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_hint_dialog_tests qel_vfs)
target_compile_definitions(qel_hint_dialog_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
