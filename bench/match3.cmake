# One whole frame of the first match-3 game per chip with the game's own media (update, world objects, the
# chips' animations and sprites into the engine's batcher, pixels discarded), during a cascade and at rest,
# on a 10 x 10 and a 20 x 20 board, beside a lean frame drawing the board's chips raw in one call.
add_executable(match3 ${CMAKE_CURRENT_LIST_DIR}/match3.cpp)
target_compile_definitions(match3 PRIVATE GL_GLEXT_PROTOTYPES)
target_link_libraries(match3 PRIVATE qel_match3 qel_media qel_engine SDL2::SDL2 OpenGL::OpenGL benchmark::benchmark)
# The demo's chips and their animations are read from the data tree beside the program.
add_dependencies(match3 qel_data)
