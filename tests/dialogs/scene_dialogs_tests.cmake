# The dialogs of an adventure scene: the character conversation, the global object found window, the
# object balloon and the tutorial cards, on a loaded play-screen layer driven frame by frame.
qel_add_test(qel_scene_dialogs_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/conversation_dialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/scene_balloons_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS unit)
# Layout files are read through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_scene_dialogs_tests qel_vfs)
target_compile_definitions(qel_scene_dialogs_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
