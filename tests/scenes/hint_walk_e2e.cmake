# The real program on a copy of the demo data: the hint's walk through the games behind the porch's padlock.
find_package(JPEG REQUIRED)
qel_add_test(qel_hint_walk_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/hint_walk_e2e_test.cpp
    LINKS qel_engine JPEG::JPEG qel_test_support
    LABELS e2e)
target_compile_definitions(qel_hint_walk_e2e_tests PRIVATE QEL_GAME_PROGRAM="$<TARGET_FILE:qelgame>")
add_dependencies(qel_hint_walk_e2e_tests qelgame qel_data qel_vfs qel_sound qel_video)
if(QEL_SANITIZE)
    target_compile_definitions(qel_hint_walk_e2e_tests PRIVATE QEL_SANITIZED)
endif()
