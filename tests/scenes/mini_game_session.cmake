# The mini-games mode's play state with a fake level list, profile and screen.
qel_add_test(qel_mini_game_session_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/mini_game_session_test.cpp
    LINKS qel_scenes qel_media qel_support qel_engine qel_test_support
    LABELS unit)
# The pieces of a mini-games-mode level and the run that carries them to their places.
qel_add_test(qel_mini_game_pieces_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/mini_game_pieces_test.cpp
    LINKS qel_scenes qel_support qel_test_support
    LABELS unit)
