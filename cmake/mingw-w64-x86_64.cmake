# Cross-builds for 64-bit Windows with Debian's mingw-w64. The -posix
# compilers, since only their thread model has std::thread and std::mutex.
# Every .exe links its runtime statically, so that it stands alone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mobconv_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mobconv_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mobconv_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mobconv_mingw}-windres)

# Libraries, headers and packages come from the mingw sysroot and from the
# prefix that scripts/setup-windows.sh fills (GoogleTest, CLI11's headers),
# never from the build machine's own /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${mobconv_mingw} ${MOBCONV_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static also takes in winpthread, which -static-libstdc++ alone leaves a DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
