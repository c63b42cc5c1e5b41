# The real program's loading screen while the demo location loads: the bar in its saved frames (e2e).
find_package(JPEG REQUIRED)
qel_add_test(qel_loading_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/loading_e2e_test.cpp
    LINKS JPEG::JPEG qel_test_support
    LABELS e2e)
target_compile_definitions(qel_loading_e2e_tests PRIVATE QEL_GAME_PROGRAM="$<TARGET_FILE:qelgame>")
add_dependencies(qel_loading_e2e_tests qelgame qel_data qel_vfs qel_sound qel_video)
if(QEL_SANITIZE)
    target_compile_definitions(qel_loading_e2e_tests PRIVATE QEL_SANITIZED)
endif()
