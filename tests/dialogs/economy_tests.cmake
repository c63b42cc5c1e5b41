# The shop and garden dialog and the laboratory.
qel_add_test(qel_economy_dialogs_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/shop_dialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/laboratory_dialog_test.cpp
            ${CMAKE_SOURCE_DIR}/tests/fixtures/file_faults.cpp
    LINKS qel_dialogs qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
# The file functions it takes over stand in a file of their own, apart from the batches of test files.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/fixtures/file_faults.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
add_dependencies(qel_economy_dialogs_tests qel_vfs)
target_compile_definitions(qel_economy_dialogs_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
