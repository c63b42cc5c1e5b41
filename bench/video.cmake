# Decoding a video into the engine texture against FFmpeg decoding alone (offscreen OpenGL).
add_executable(video ${CMAKE_CURRENT_LIST_DIR}/video.cpp)
target_link_libraries(video PRIVATE qel_media qel_engine PkgConfig::FFMPEG benchmark::benchmark)
# The demo video is read from the data tree beside the program.
add_dependencies(video qel_data)
