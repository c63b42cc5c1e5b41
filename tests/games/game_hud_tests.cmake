# The play screen's HUD test on a loaded layer, with the game's right menu and the dialogs over it.
qel_add_test(qel_games_hud_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_hud_test.cpp
    LINKS qel_games qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
# Layout files are read through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_games_hud_tests qel_vfs)
target_compile_definitions(qel_games_hud_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")

# The demo room on the offscreen OpenGL context: its objects, texts and scene read from the data beside
# the program, played through the game's update.
qel_add_test(qel_games_gl_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_room_test.cpp
    LINKS qel_games qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS gl)
add_dependencies(qel_games_gl_tests qel_vfs qel_data)
target_compile_definitions(qel_games_gl_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
