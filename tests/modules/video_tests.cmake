# The video plug-in module, loaded from the program's folder as the game loads it (OpenGL on the offscreen
# driver), and the stream's picture conversion against libyuv's own.
qel_add_test(qel_video_module_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_module_test.cpp ${CMAKE_CURRENT_LIST_DIR}/yuv_convert_test.cpp
    LINKS qel_engine qel_platform qel_videogen_lib qel_test_support qel_video_stream ${LIBYUV_LIBRARY}
    LABELS gl)
target_include_directories(qel_video_module_tests PRIVATE ${LIBYUV_INCLUDE_DIR})
add_dependencies(qel_video_module_tests qel_video)
target_compile_definitions(qel_video_module_tests PRIVATE QEL_VIDEO_MODULE_DIR="${QEL_RUNTIME_DIR}/")
