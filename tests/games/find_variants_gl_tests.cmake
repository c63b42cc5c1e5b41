# Hidden-object variants that need a window: the glass and magnifier scenes drawn on the offscreen OpenGL
# context (the lens cut out of the render target, given back at the end, found again after a restore) and
# the difference scene moving the pointer back into its right picture.
qel_add_test(qel_games_variants_gl_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/find_variants_gl_test.cpp
    LINKS qel_games qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS gl)
add_dependencies(qel_games_variants_gl_tests qel_vfs)
target_compile_definitions(qel_games_variants_gl_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
