# The particle library: effect files, emitter simulation, handles and the atlas pages.
qel_add_test(qel_particles_tests
    SOURCES particles_effect_file_test.cpp particles_emitter_test.cpp particles_manager_test.cpp
    LINKS qel_particles qel_test_support)
