# Text formatting rings, conversions, number and time texts, random integers and XML printing.
qel_add_test(qel_text_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_format_test.cpp ${CMAKE_CURRENT_LIST_DIR}/xml_text_test.cpp
    LINKS qel_support qel_test_support PkgConfig::TINYXML Threads::Threads)
# The run's seed and the sequences of the engine's generator that rooms start from it.
qel_add_test(qel_random_sequence_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/random_sequence_test.cpp
    LINKS qel_support qel_test_support)
