# The animation manager's table of entries by instance id.
qel_add_test(qel_animation_id_table_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/animation_id_table_test.cpp
    LINKS qel_media)
