# Decoding a video into the engine texture against FFmpeg's decoding, libyuv's conversion and one texture
# upload of each picture (offscreen OpenGL).
add_executable(video ${CMAKE_CURRENT_LIST_DIR}/video.cpp)
target_include_directories(video PRIVATE ${LIBYUV_INCLUDE_DIR})
target_link_libraries(video PRIVATE qel_media qel_engine PkgConfig::FFMPEG OpenGL::OpenGL ${LIBYUV_LIBRARY}
                                    benchmark::benchmark)
# The demo video is read from the data tree beside the program.
add_dependencies(video qel_data)
