# The file-system plug-in: the module's reads, and the loader with the two data-file hooks.
add_library(qel_vfs_fake MODULE ${CMAKE_CURRENT_LIST_DIR}/fake_vfs_module.cpp)
target_include_directories(qel_vfs_fake PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(qel_vfs_fake PROPERTIES
    OUTPUT_NAME qel_vfs
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fake_vfs
    CXX_VISIBILITY_PRESET hidden)

qel_add_test(qel_vfs_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/vfs_module_test.cpp ${CMAKE_CURRENT_LIST_DIR}/vfs_plugin_test.cpp
    LINKS qel_vfs_core qel_support qel_test_support qel_minizip PkgConfig::TINYXML)
add_dependencies(qel_vfs_tests qel_vfs qel_vfs_fake)
# The video module is built beside the programs; the loader must leave it alone.
if(TARGET qel_video)
    add_dependencies(qel_vfs_tests qel_video)
endif()
target_compile_definitions(qel_vfs_tests PRIVATE QEL_FAKE_VFS_DIR="${CMAKE_CURRENT_BINARY_DIR}/fake_vfs/")
