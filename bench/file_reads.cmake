# Reading data files: from disk, from a zip pack through the engine, and through the file-system module.
add_executable(file_reads ${CMAKE_CURRENT_LIST_DIR}/file_reads.cpp)
target_include_directories(file_reads PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(file_reads PRIVATE qel_engine qel_vfs_core qel_minizip benchmark::benchmark)
