# The game-screen widgets (inventories, toolbar panel, crucible, palette) driven by input events against a
# fake game, on the offscreen OpenGL device: the strips hit their elements by texture pixels.
qel_add_test(qel_game_widgets_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/inventory_test.cpp ${CMAKE_CURRENT_LIST_DIR}/toolbar_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/crucible_palette_test.cpp
    LINKS qel_gui qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS gl)
add_dependencies(qel_game_widgets_tests qel_vfs)
target_compile_definitions(qel_game_widgets_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
