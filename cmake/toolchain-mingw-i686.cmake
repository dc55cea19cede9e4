# Cross toolchain for the Windows tier: 32-bit Windows (PE32, i686) with
# Debian's MinGW-w64 compilers. The -posix thread model is used because
# GoogleTest needs std::mutex and std::thread, which the -win32 one lacks in
# GCC 12; link -static (tests) or -static-libgcc -static-libstdc++ (kiv.dll)
# so that only system DLLs are needed at run time.
#
# Programs built here run under 32-bit Wine through cmake/wine-run, which CMake
# uses for try_run, gtest discovery and every test (CMAKE_CROSSCOMPILING_EMULATOR).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KIV_MINGW_TRIPLET i686-w64-mingw32)

find_program(CMAKE_C_COMPILER NAMES ${KIV_MINGW_TRIPLET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${KIV_MINGW_TRIPLET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KIV_MINGW_TRIPLET}-windres REQUIRED)
# The binutils the checks in cmake/ use (objdump for the DLL import check).
find_program(KIV_MINGW_OBJDUMP NAMES ${KIV_MINGW_TRIPLET}-objdump)

# Look for libraries, headers and packages in the target's roots only, programs
# on the host. Appending keeps roots given on the command line, e.g.
# -DCMAKE_FIND_ROOT_PATH=/opt/kiv-win32 for a kiv installed there.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KIV_MINGW_TRIPLET})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows program of the build runs under 32-bit Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")
