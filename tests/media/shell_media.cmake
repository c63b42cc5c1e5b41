#The shell's media managers: sounds and music, animations, the black fade, render targets and texts.
qel_add_test(qel_shell_media_tests SOURCES ${CMAKE_CURRENT_LIST_DIR} /
             shell_sound_test.cpp ${CMAKE_CURRENT_LIST_DIR} /
             shell_effects_test.cpp LINKS qel_media qel_support qel_engine qel_test_support Threads::Threads)

qel_add_test(qel_shell_media_gl_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_targets_test.cpp
    LINKS qel_media qel_support qel_engine qel_test_support
    LABELS gl)
