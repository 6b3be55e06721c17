# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, for std::thread), the
# libraries built by scripts/windows.sh in KTP_WINDOWS_DEPS, and Wine to run what the build and the
# tests run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
if(NOT KTP_WINDOWS_DEPS)
  set(KTP_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${mingw} ${KTP_WINDOWS_DEPS})
set(CMAKE_PREFIX_PATH ${KTP_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C++ run-time, the GCC helpers and the thread library go into each executable, so that only
# SDL2.dll travels beside the programs; zlib likewise, from its static archive.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_LIBRARY /usr/${mingw}/lib/libz.a CACHE FILEPATH "zlib, linked in")
set(ZLIB_INCLUDE_DIR /usr/${mingw}/include CACHE PATH "zlib's headers")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
