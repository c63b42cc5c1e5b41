# 20,000 live particles of one effect updated and drawn through the particle manager and the atlas adapter,
# against the same quads drawn by raw OpenGL in the same run.
add_executable(particles ${CMAKE_CURRENT_LIST_DIR}/particles.cpp)
target_include_directories(particles PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(particles PRIVATE GL_GLEXT_PROTOTYPES)
target_link_libraries(particles PRIVATE qel_media qel_engine SDL2::SDL2 OpenGL::OpenGL benchmark::benchmark)
