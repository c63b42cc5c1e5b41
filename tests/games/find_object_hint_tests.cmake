# The hint of the hidden-object game without drawing: its targets and fallbacks, the hint arrows and the
# game's per-frame effects.
qel_add_test(qel_games_hint_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/find_object_hint_test.cpp
    LINKS qel_games qel_test_support)
# The crucible reads its description through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_games_hint_tests qel_vfs)
target_compile_definitions(qel_games_hint_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
