# The demo room's whole frame through the real game against the same device calls replayed by raw OpenGL.
add_executable(scene_frame ${CMAKE_CURRENT_LIST_DIR}/scene_frame.cpp)
target_include_directories(scene_frame PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(scene_frame PRIVATE GL_GLEXT_PROTOTYPES)
target_link_libraries(scene_frame PRIVATE qel_app SDL2::SDL2 OpenGL::OpenGL benchmark::benchmark)
add_dependencies(scene_frame qel_data qel_vfs qel_sound qel_video)
