qel_add_test(qel_draw_helpers_tests
    SOURCES draw_helpers_test.cpp
    LINKS qel_support qel_engine qel_test_support)
