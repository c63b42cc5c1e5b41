# Loading XML documents through the binding layer against TinyXML's parse alone.
add_executable(xml_load ${CMAKE_CURRENT_LIST_DIR}/xml_load.cpp)
target_link_libraries(xml_load PRIVATE qel_schemas qel_xmlbind benchmark::benchmark)
