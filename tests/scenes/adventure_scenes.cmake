# The main menu, the adventure scene with its loading screen and the next-location scene.
qel_add_test(qel_adventure_scenes_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/adventure_scenes_test.cpp
    LINKS qel_scenes qel_test_support)
