# Description files of mini-games, puzzles, effects, conversations, shop, garden and laboratory.
qel_add_test(qel_schemas_descriptions_tests
    SOURCES conversations_test.cpp template_minigame_test.cpp puzzles_test.cpp effects_test.cpp shop_test.cpp
            description_initial_values_test.cpp description_member_counts_test.cpp
    LINKS qel_schemas)
