# Cutting the demo jigsaw's picture into its pieces along its mask from decoded pixels, against a lean flood
# fill making the same pieces, byte for byte, with the same shading.
add_executable(jigsaw_cut ${CMAKE_CURRENT_LIST_DIR}/jigsaw_cut.cpp)
target_link_libraries(jigsaw_cut PRIVATE qel_world qel_engine benchmark::benchmark)
add_dependencies(jigsaw_cut qel_data)
