# The game interface and the hidden-object game without drawing: parameters, find and search lists,
# triggers and prompts, finding and missing, the saved scene state and hint targets.
qel_add_test(qel_games_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/base_game_test.cpp ${CMAKE_CURRENT_LIST_DIR}/find_object_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sub_location_conditions_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/scene_layout_cache_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/game_inventory_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/list_flight_test.cpp
    LINKS qel_games qel_test_support)
target_compile_definitions(qel_games_tests PRIVATE QEL_DEMO_DATA_DIR="${CMAKE_SOURCE_DIR}/data/")
