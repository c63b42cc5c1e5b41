# Profiles, settings, saved games, ranks, achievements and the extras state, each test in a temporary
# application-data folder.
qel_add_test(qel_profiles_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/binary_io_test.cpp ${CMAKE_CURRENT_LIST_DIR}/profile_names_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/player_progress_test.cpp ${CMAKE_CURRENT_LIST_DIR}/profile_file_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/profile_manager_test.cpp ${CMAKE_CURRENT_LIST_DIR}/saved_game_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/progress_recording_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ranks_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/achievements_test.cpp ${CMAKE_CURRENT_LIST_DIR}/extras_test.cpp
            ${CMAKE_SOURCE_DIR}/tests/fixtures/file_faults.cpp
    LINKS qel_profiles PkgConfig::TINYXML
    LABELS unit)
# The file functions it takes over stand in a file of their own, apart from the batches of test files.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/fixtures/file_faults.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
