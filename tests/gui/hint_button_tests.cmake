# The hint button's mode, profile rule and effect, on a toolbar built by the test.
qel_add_test(qel_hint_button_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/hint_button_test.cpp
    LINKS qel_gui qel_test_support)
