# The saved-game and profile fuzz targets' seeds (files the game wrote, fuzz/make_seeds) read back and
# written again byte for byte, in every build and not only when the fuzzer runs.
qel_add_test(qel_profile_fuzz_seeds_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_seeds_test.cpp ${CMAKE_SOURCE_DIR}/tests/fixtures/file_faults.cpp
    LINKS qel_profiles PkgConfig::TINYXML
    LABELS unit)
target_compile_definitions(qel_profile_fuzz_seeds_tests PRIVATE QEL_FUZZ_SEEDS_DIR="${CMAKE_SOURCE_DIR}/fuzz/seeds")
