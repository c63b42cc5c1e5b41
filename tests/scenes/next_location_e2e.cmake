# The whole program run headless on the demo data: the house's end leads through the next-location scene
# into the cottage, whose map keeps Theo's room locked until Mira's room is won, and whose end, through the
# end-of-location dialog and the closing comics, completes the adventure (e2e).
find_package(JPEG REQUIRED)
qel_add_test(qel_next_location_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/next_location_e2e_test.cpp
    LINKS qel_engine JPEG::JPEG qel_test_support
    LABELS e2e)
target_compile_definitions(qel_next_location_e2e_tests PRIVATE QEL_GAME_PROGRAM="$<TARGET_FILE:qelgame>")
add_dependencies(qel_next_location_e2e_tests qelgame qel_data qel_vfs qel_sound qel_video)
if(QEL_SANITIZE)
    target_compile_definitions(qel_next_location_e2e_tests PRIVATE QEL_SANITIZED)
endif()
