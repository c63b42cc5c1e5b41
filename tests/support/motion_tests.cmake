qel_add_test(qel_motion_tests
    SOURCES motion_test.cpp
    LINKS qel_support qel_engine qel_test_support)
