# The sound library: mixer rendered into buffers, samples, streams, tracker music.
qel_add_test(qel_sound_library_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_mixer_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sound_bad_data_test.cpp
    LINKS qel_platform qel_test_support PkgConfig::SNDFILE)
add_dependencies(qel_sound_library_tests qel_sound)
