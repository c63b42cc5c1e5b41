# The notice board: queueing, timing and fading of the player's notices and their way in through the
# player-notice entry point.
qel_add_test(qel_notice_board_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/notice_board_test.cpp
    LINKS qel_gui qel_test_support)
