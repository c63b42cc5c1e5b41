# Particle manager, lights, sprite effects and the cursor trail; drawing checks (particle pixels, the
# atlas blit, wind) on the offscreen OpenGL context in their own program.
qel_add_test(qel_media_particles_tests
    SOURCES particles_manager_test.cpp particles_lights_test.cpp particles_sprite_effects_test.cpp
    LINKS qel_media qel_test_support)
# The demo data installed beside the program is read by one test.
add_dependencies(qel_media_particles_tests qel_data)

qel_add_test(qel_media_particles_gl_tests
    SOURCES particles_gl_test.cpp
    LINKS qel_media qel_test_support
    LABELS gl)
