# One frame drawn three ways: the engine's batched quads, raw OpenGL at one upload per 1000 quads, and
# SDL's own renderer.
add_executable(batching ${CMAKE_CURRENT_LIST_DIR}/batching.cpp)
target_include_directories(batching PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(batching PRIVATE GL_GLEXT_PROTOTYPES)
target_link_libraries(batching PRIVATE qel_engine SDL2::SDL2 OpenGL::OpenGL benchmark::benchmark)
