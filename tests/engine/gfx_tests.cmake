# Drawing area: render device, batching, textures, sprites (OpenGL on the offscreen driver).
qel_add_test(qel_gfx_tests
    SOURCES gfx_render_test.cpp gfx_quad_handover_test.cpp gfx_screen_test.cpp texture_cache_test.cpp sprite_test.cpp gfx_splash_test.cpp
        gfx_colour_order_test.cpp texture_upload_test.cpp
    LINKS qel_engine qel_test_support SDL2::SDL2
    LABELS gl)
