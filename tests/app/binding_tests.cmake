# Configuration loaders and the localization table.
qel_add_test(qel_app_binding_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_loaders_test.cpp ${CMAKE_CURRENT_LIST_DIR}/localization_test.cpp
    LINKS qel_app)
