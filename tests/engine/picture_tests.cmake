# Image readers on small files the tests write themselves.
qel_add_test(qel_picture_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_reader_test.cpp
    LINKS qel_engine qel_test_support JPEG::JPEG ZLIB::ZLIB)
