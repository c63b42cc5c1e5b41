# Resource scripts, the resource manager, fonts, string tables, particle systems and the control manager.
qel_add_test(qel_res_tests
    SOURCES script_parser_test.cpp stringtable_test.cpp
    LINKS qel_engine qel_test_support)
