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
# on the host. The roots: MinGW's own, every folder of CMAKE_PREFIX_PATH (where
# a host's build says its Windows packages are, e.g. -DCMAKE_PREFIX_PATH=/opt/kiv-win32
# for a kiv installed there), the install this file belongs to when it is the
# installed copy (<prefix>/share/kiv/), and roots given on the command line.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KIV_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/../../include/kiv.h")
  get_filename_component(KIV_MINGW_INSTALL_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH "${KIV_MINGW_INSTALL_PREFIX}")
endif()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows program of the build runs under 32-bit Wine (cmake/wine-run;
# installed beside this file).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")
