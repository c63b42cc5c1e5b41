qel_add_test(qel_match_grid_tests
    SOURCES match_grid_test.cpp
    LINKS qel_support qel_engine qel_test_support)
