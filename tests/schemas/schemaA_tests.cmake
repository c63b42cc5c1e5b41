# Location, scene-layout, object, map and saved-state files; the member counts of every declaration.
qel_add_test(qel_schemas_files_tests
    SOURCES locations_test.cpp scene_files_test.cpp maps_test.cpp minigame_saves_test.cpp
            initial_values_test.cpp member_counts_test.cpp
    LINKS qel_schemas)
