# The mini-games mode through the real program: its Stop, Again, Help, Settings and level-end buttons (e2e).
find_package(JPEG REQUIRED)
qel_add_test(qel_mini_games_buttons_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/mini_games_buttons_e2e_test.cpp
    LINKS qel_engine JPEG::JPEG qel_test_support
    LABELS e2e)
target_compile_definitions(qel_mini_games_buttons_e2e_tests PRIVATE QEL_GAME_PROGRAM="$<TARGET_FILE:qelgame>")
add_dependencies(qel_mini_games_buttons_e2e_tests qelgame qel_data qel_vfs qel_sound qel_video)
if(QEL_SANITIZE)
    target_compile_definitions(qel_mini_games_buttons_e2e_tests PRIVATE QEL_SANITIZED)
endif()
