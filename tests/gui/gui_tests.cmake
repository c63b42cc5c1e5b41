# The GUI without drawing: registry, layout loader, manager, hit searches and every standard widget driven
# by engine input events, checked through the event log and a recorded draw list.
qel_add_test(qel_gui_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/event_registry_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/anim_object_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/layout_loader_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/manager_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/owner_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/button_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/text_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/list_slider_test.cpp
    LINKS qel_gui qel_platform qel_test_support PkgConfig::TINYXML Threads::Threads)
# Layout files are read through the file-system plug-in, which reads absolute names from disk.
add_dependencies(qel_gui_tests qel_vfs)
target_compile_definitions(qel_gui_tests PRIVATE QEL_GUI_PLUGIN_DIR="${QEL_RUNTIME_DIR}/")
