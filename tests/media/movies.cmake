# Movies: the video decoder and movie objects (OpenGL on the offscreen driver), and the scripted movies.
qel_add_test(qel_movie_video_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/movies_video_test.cpp ${CMAKE_CURRENT_LIST_DIR}/movies_render_test.cpp
    LINKS qel_media qel_videogen_lib qel_test_support
    LABELS gl)

qel_add_test(qel_movie_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/movies_timing_test.cpp
    LINKS qel_media qel_test_support)
# The demo intro is read from the data tree beside the program.
add_dependencies(qel_movie_video_tests qel_data)
add_dependencies(qel_movie_video_tests qel_video)
