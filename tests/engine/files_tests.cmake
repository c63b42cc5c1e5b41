# Resource files, zip packs, folder listings, ini values and the data-path resolver.
qel_add_test(qel_files_tests
    SOURCES resource_read_test.cpp resource_listing_test.cpp pack_bounds_test.cpp error_text_test.cpp
    LINKS qel_engine qel_test_support qel_minizip Threads::Threads)
