# The title card of the demo's play screen, read from the demo data mirrored beside the program.
qel_add_test(qel_title_card_demo_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/title_card_demo_test.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
add_dependencies(qel_title_card_demo_tests qel_vfs qel_data)
target_compile_definitions(qel_title_card_demo_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
