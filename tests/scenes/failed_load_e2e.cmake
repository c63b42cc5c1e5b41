# The real program on a copy of the demo data with a part missing: a location or a room that cannot load
# tells the player and leads back to a working screen (e2e).
qel_add_test(qel_failed_load_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/failed_load_e2e_test.cpp
    LINKS qel_test_support
    LABELS e2e)
target_compile_definitions(qel_failed_load_e2e_tests PRIVATE QEL_GAME_PROGRAM="$<TARGET_FILE:qelgame>")
add_dependencies(qel_failed_load_e2e_tests qelgame qel_data qel_vfs qel_sound qel_video)
if(QEL_SANITIZE)
    target_compile_definitions(qel_failed_load_e2e_tests PRIVATE QEL_SANITIZED)
endif()
