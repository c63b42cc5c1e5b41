# Pixel masks and texture pixel operations (textures need the offscreen OpenGL context).
qel_add_test(qel_masks_tests
    SOURCES pixel_mask_test.cpp
    LINKS qel_support qel_engine qel_test_support
    LABELS gl)
