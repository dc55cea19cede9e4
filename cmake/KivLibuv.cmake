# libuv beside kiv-host (bin/) and in the installed package; included from
# kiv-host/CMakeLists.txt.
#
# Windows tier: uv.dll built from Debian's source package, which
# tools/fetch-libuv.sh unpacks into build/deps/libuv, with this build's MinGW
# toolchain. Linux tier: Debian's own libuv1 (libuv.so.1) copied beside
# kiv-host.

# Beside kiv-host: in the project's bin/ when kiv is the top-level project, else
# wherever the parent puts programs.
if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(kiv_runtime_dir "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
else()
  set(kiv_runtime_dir "${CMAKE_CURRENT_BINARY_DIR}")
endif()
set(uv_include_dir "")
if(WIN32)
  set(uv_file "${kiv_runtime_dir}/uv.dll")
  if(EXISTS "${KIV_LIBUV_SOURCE_DIR}/CMakeLists.txt")
    include(ExternalProject)
    # A build of its own, so that libuv's options, tests and install rules stay
    # out of this project; the same toolchain file gives the same compilers.
    ExternalProject_Add(kiv_libuv_build
      SOURCE_DIR "${KIV_LIBUV_SOURCE_DIR}"
      BINARY_DIR "${PROJECT_BINARY_DIR}/_deps/libuv"
      CMAKE_ARGS
        "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
        -DCMAKE_BUILD_TYPE=Release
        -DBUILD_TESTING=OFF
        -DLIBUV_BUILD_TESTS=OFF
        -DLIBUV_BUILD_BENCH=OFF
        "-DCMAKE_SHARED_LINKER_FLAGS=$<$<BOOL:${MINGW}>:-static-libgcc>"
      BUILD_COMMAND "${CMAKE_COMMAND}" --build . --target uv
      INSTALL_COMMAND "${CMAKE_COMMAND}" -E copy_if_different
        "${PROJECT_BINARY_DIR}/_deps/libuv/libuv.dll" "${uv_file}"
      BUILD_BYPRODUCTS "${uv_file}"
      BUILD_ALWAYS OFF)
    add_custom_target(kiv_uv ALL DEPENDS kiv_libuv_build)
    set(uv_include_dir "${KIV_LIBUV_SOURCE_DIR}/include")
  endif()
else()
  find_library(KIV_SYSTEM_LIBUV NAMES libuv.so.1 uv
               DOC "Debian's libuv1 shared library, placed beside kiv-host")
  find_path(KIV_SYSTEM_LIBUV_INCLUDE_DIR uv.h)
  if(KIV_SYSTEM_LIBUV AND KIV_SYSTEM_LIBUV_INCLUDE_DIR)
    file(REAL_PATH "${KIV_SYSTEM_LIBUV}" uv_real)
    set(uv_file "${kiv_runtime_dir}/libuv.so.1")
    add_custom_command(OUTPUT "${uv_file}"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${uv_real}" "${uv_file}"
      DEPENDS "${uv_real}"
      COMMENT "Placing Debian's libuv beside kiv-host"
      VERBATIM)
    add_custom_target(kiv_uv ALL DEPENDS "${uv_file}")
    set(uv_include_dir "${KIV_SYSTEM_LIBUV_INCLUDE_DIR}")
  endif()
endif()

if(TARGET kiv_uv)
  add_dependencies(kiv-host kiv_uv)
  if(WIN32)
    install(FILES "${uv_file}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
  else()
    install(FILES "${uv_file}" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  endif()
endif()
