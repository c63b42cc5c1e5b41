# A file-system module that serves the files of a folder named by the test (QEL_CONTROLLER_VFS_ROOT).
add_library(qel_controller_test_vfs MODULE ${CMAKE_CURRENT_LIST_DIR}/folder_vfs_module.cpp)
target_include_directories(qel_controller_test_vfs PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(qel_controller_test_vfs PROPERTIES
    OUTPUT_NAME qel_vfs
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/folder_vfs
    CXX_VISIBILITY_PRESET hidden)

qel_add_test(qel_controller_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/location_test.cpp ${CMAKE_CURRENT_LIST_DIR}/controller_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/controller_start_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/controller_bookkeeping_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/controller_frame_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/controller_steps_test.cpp
    LINKS qel_controller qel_test_support)
add_dependencies(qel_controller_tests qel_controller_test_vfs)
target_compile_definitions(qel_controller_tests PRIVATE
    QEL_CONTROLLER_VFS_DIR="${CMAKE_CURRENT_BINARY_DIR}/folder_vfs/")
# The same tests run from the program folder, beside the demo data: they read only the files they write.
qel_add_command_test(qel_controller_tests_beside_the_demo_data LABELS unit
    COMMAND qel_controller_tests --gtest_filter=LocationLoadTest.*:ControllerTest.*:ControllerStartTest.*
    WORKING_DIRECTORY ${QEL_RUNTIME_DIR})
add_dependencies(qel_controller_tests qel_data)

# The demo location from the data tree beside the program, through the real file-system module.
qel_add_test(qel_controller_demo_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_location_test.cpp
    LINKS qel_controller qel_test_support)
add_dependencies(qel_controller_demo_tests qel_data qel_vfs)
