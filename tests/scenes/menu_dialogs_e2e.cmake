# The real program on the demo data: the main menu's settings (the music heard at its new level, full
# screen switched on and off with the clicks still hitting, the difficulty offered again with the custom
# one), the records table before and after a level, the help book and the play confirmation.
find_package(JPEG REQUIRED)
qel_add_test(qel_menu_dialogs_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_dialogs_e2e_test.cpp
    LINKS qel_engine JPEG::JPEG qel_test_support
    LABELS e2e)
target_compile_definitions(qel_menu_dialogs_e2e_tests PRIVATE QEL_GAME_PROGRAM="$<TARGET_FILE:qelgame>")
add_dependencies(qel_menu_dialogs_e2e_tests qelgame qel_data qel_vfs qel_sound qel_video)
if(QEL_SANITIZE)
    target_compile_definitions(qel_menu_dialogs_e2e_tests PRIVATE QEL_SANITIZED)
endif()
