# The controller's services: tutorial, mini-game windows, circles and counters, preloading, the hint
# particle, the toolbar callbacks and the play state's reset, each with fakes of what it asks of the play.
qel_add_test(qel_controller_services_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tutorial_test.cpp ${CMAKE_CURRENT_LIST_DIR}/circles_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/play_settings_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/hint_particle_test.cpp ${CMAKE_CURRENT_LIST_DIR}/mini_game_windows_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/game_preloader_test.cpp ${CMAKE_CURRENT_LIST_DIR}/toolbar_lock_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/notepad_button_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ambient_sounds_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/game_lookup_test.cpp ${CMAKE_CURRENT_LIST_DIR}/play_bookkeeping_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/play_state_test.cpp
    LINKS qel_controller qel_test_support
    LABELS unit)
target_compile_definitions(qel_controller_services_tests PRIVATE QEL_DEMO_DATA_DIR="${CMAKE_SOURCE_DIR}/data/")

# The play screen's button and dialog callbacks on a loaded layer.
qel_add_test(qel_controller_callbacks_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/callbacks_test.cpp
    LINKS qel_controller qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS unit)
# Layout files are read through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_controller_callbacks_tests qel_vfs)
target_compile_definitions(qel_controller_callbacks_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
