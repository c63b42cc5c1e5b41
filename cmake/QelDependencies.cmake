# Debian packages the project builds against; scripts/setup installs them.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
# The X window system is asked directly whether a window manager runs (full screen without one).
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# libsquish's pkg-config file is broken on Debian (empty prefix): find it by hand.
find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
find_library(SQUISH_LIBRARY squish REQUIRED)
add_library(qel_squish INTERFACE)
target_include_directories(qel_squish INTERFACE ${SQUISH_INCLUDE_DIR})
target_link_libraries(qel_squish INTERFACE ${SQUISH_LIBRARY})

# minizip's own include folder holds a crypt.h that hides glibc's: link the library and include
# <minizip/unzip.h> from the system folder instead of using its pkg-config include path.
find_library(MINIZIP_LIBRARY minizip REQUIRED)
add_library(qel_minizip INTERFACE)
target_link_libraries(qel_minizip INTERFACE ${MINIZIP_LIBRARY} ZLIB::ZLIB)
