# The video plug-in module, loaded from the program's folder as the game loads it (OpenGL on the offscreen
# driver).
qel_add_test(qel_video_module_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_module_test.cpp
    LINKS qel_engine qel_platform qel_videogen_lib qel_test_support
    LABELS gl)
add_dependencies(qel_video_module_tests qel_video)
target_compile_definitions(qel_video_module_tests PRIVATE QEL_VIDEO_MODULE_DIR="${QEL_RUNTIME_DIR}/")
