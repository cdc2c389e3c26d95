# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64), against
# the libraries installed under /usr/x86_64-w64-mingw32 (libz-mingw-w64-dev).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SV_MINGW_TRIPLE x86_64-w64-mingw32)

# The posix thread model: GCC 12's win32 model has no std::thread or std::mutex.
find_program(CMAKE_CXX_COMPILER NAMES ${SV_MINGW_TRIPLE}-g++-posix ${SV_MINGW_TRIPLE}-g++
             REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${SV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees the target's modules only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${SV_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs that run on their own: zlib, the C++ runtime and winpthreads linked in, no DLLs
# to ship beside the .exe.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
