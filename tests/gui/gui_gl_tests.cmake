# The GUI drawn on the offscreen OpenGL context, and the hit tests that read texture pixels.
qel_add_test(qel_gui_gl_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui_render_test.cpp
    LINKS qel_gui qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads
    LABELS gl)
add_dependencies(qel_gui_gl_tests qel_vfs)
target_compile_definitions(qel_gui_gl_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
