# The engine's sound operations over the sound library (loaded from the program folder).
add_library(qel_sound_wrong_version MODULE ${CMAKE_CURRENT_LIST_DIR}/sound_wrong_version_library.cpp)
set_target_properties(qel_sound_wrong_version PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

qel_add_test(qel_engine_sound_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_engine_test.cpp
    LINKS qel_engine qel_test_support PkgConfig::SNDFILE Threads::Threads)
target_compile_definitions(qel_engine_sound_tests
    PRIVATE QEL_WRONG_SOUND_LIBRARY="$<TARGET_FILE:qel_sound_wrong_version>")
add_dependencies(qel_engine_sound_tests qel_sound qel_sound_wrong_version)

qel_add_test(qel_engine_sound_file_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_files_test.cpp
    LINKS qel_engine qel_test_support PkgConfig::SNDFILE Threads::Threads)
add_dependencies(qel_engine_sound_file_tests qel_sound)

qel_add_test(qel_engine_sound_window_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_window_test.cpp
    LINKS qel_engine qel_test_support
    LABELS gl)
add_dependencies(qel_engine_sound_window_tests qel_sound)
