# Resource scripts, the resource manager, fonts, string tables, particle systems and the control manager.
qel_add_test(qel_res_tests
    SOURCES script_parser_test.cpp stringtable_test.cpp resmgr_test.cpp particles_test.cpp controls_test.cpp font_test.cpp
            hostile_data_test.cpp
    LINKS qel_engine qel_test_support)

qel_add_test(qel_res_gl_tests
    SOURCES font_render_test.cpp controls_render_test.cpp texture_lifetime_test.cpp
    LINKS qel_engine qel_test_support
    LABELS gl)
