# The whole program run headless on the demo data: the potting shed, whose tutorial balloon waits on the
# things the player takes into the inventory (e2e).
find_package(JPEG REQUIRED)
qel_add_test(qel_shed_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/shed_e2e_test.cpp
    LINKS qel_engine JPEG::JPEG qel_test_support
    LABELS e2e)
target_compile_definitions(qel_shed_e2e_tests PRIVATE QEL_GAME_PROGRAM="$<TARGET_FILE:qelgame>")
add_dependencies(qel_shed_e2e_tests qelgame qel_data qel_vfs qel_sound qel_video)
if(QEL_SANITIZE)
    target_compile_definitions(qel_shed_e2e_tests PRIVATE QEL_SANITIZED)
endif()
