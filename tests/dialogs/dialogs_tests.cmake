# The dialogs on a loaded play-screen layer: achievement pop-ups and their queue, prompts and the nested
# view, driven by engine input events frame by frame.
qel_add_test(qel_dialogs_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/achievement_popup_test.cpp ${CMAKE_CURRENT_LIST_DIR}/promt_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/profile_dialogs_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/global_map_dialog_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
# Layout files are read through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_dialogs_tests qel_vfs)
target_compile_definitions(qel_dialogs_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
