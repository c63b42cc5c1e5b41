# `cmake --install` lays the game out as it runs from the build tree: the program, the modules it loads
# and the demo data in one folder of their own (lib/qel-adventure/), found from the program's own place,
# and a command, a desktop entry and an icon where the desktop looks for them.
set(QEL_INSTALL_APP_DIR lib/qel-adventure)

set_target_properties(qelgame PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS qelgame RUNTIME DESTINATION ${QEL_INSTALL_APP_DIR})
foreach(module qel_data_paths qel_vfs qel_sound qel_video)
    if(TARGET ${module})
        set_target_properties(${module} PROPERTIES INSTALL_RPATH "$ORIGIN")
        install(TARGETS ${module} LIBRARY DESTINATION ${QEL_INSTALL_APP_DIR})
    endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${QEL_INSTALL_APP_DIR})

# The command players type: a link to the program, which finds its folder through the link.
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${QEL_INSTALL_APP_DIR}/qelgame \"\${bin}/qel-adventure\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/qel-adventure\")
")

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QEL_ICON ${CMAKE_BINARY_DIR}/share/qel-adventure.png)
add_custom_command(OUTPUT ${QEL_ICON}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/icongen/icongen.py ${QEL_ICON} 128
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/icongen/icongen.py ${CMAKE_SOURCE_DIR}/tools/pngfile.py
    COMMENT "Drawing the desktop icon")
add_custom_target(qel_icon ALL DEPENDS ${QEL_ICON})
install(FILES ${CMAKE_SOURCE_DIR}/dist/qel-adventure.desktop DESTINATION share/applications)
install(FILES ${QEL_ICON} DESTINATION share/icons/hicolor/128x128/apps)
