# Configuration loaders and the localization table, with a stand-in file-system module that serves
# documents from their names.
add_library(qel_text_vfs MODULE ${CMAKE_CURRENT_LIST_DIR}/text_vfs_module.cpp)
target_include_directories(qel_text_vfs PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(qel_text_vfs PROPERTIES
    OUTPUT_NAME qel_vfs
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/text_vfs
    CXX_VISIBILITY_PRESET hidden)

qel_add_test(qel_support_binding_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_loaders_test.cpp ${CMAKE_CURRENT_LIST_DIR}/localization_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/vfs_fallback_test.cpp ${CMAKE_CURRENT_LIST_DIR}/xml_loader_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/data_xml_test.cpp
    LINKS qel_support)
add_dependencies(qel_support_binding_tests qel_text_vfs)
target_compile_definitions(qel_support_binding_tests PRIVATE QEL_TEXT_VFS_DIR="${CMAKE_CURRENT_BINARY_DIR}/text_vfs/")
