# The test kiv_package_<tier>: installs this build into a scratch prefix,
# builds the README's host example against it (for the Windows tier with the
# toolchain file the install holds) and runs it (under Wine for the Windows
# tier), and in the Linux tier runs the installed kiv-host on a page with no
# environment. It proves that `cmake --install` gives a usable package and that
# the README's example is true. Included from tests/CMakeLists.txt.

include_guard(GLOBAL)

if(WIN32)
  set(kiv_package_tier mingw)
else()
  set(kiv_package_tier linux)
endif()

# The consumer is compiled and linked with the build's own global options (the
# sanitizers of linux-asan, for one: a program that loads an instrumented
# libkiv.so must be instrumented too).
get_directory_property(kiv_package_cflags DIRECTORY "${PROJECT_SOURCE_DIR}" COMPILE_OPTIONS)
get_directory_property(kiv_package_ldflags DIRECTORY "${PROJECT_SOURCE_DIR}" LINK_OPTIONS)
list(FILTER kiv_package_cflags EXCLUDE REGEX "\\$<")
list(FILTER kiv_package_ldflags EXCLUDE REGEX "\\$<")
list(JOIN kiv_package_cflags " " kiv_package_cflags)
list(JOIN kiv_package_ldflags " " kiv_package_ldflags)

set(kiv_package_args
  "-DKIV_BUILD_DIR=${PROJECT_BINARY_DIR}"
  "-DKIV_README=${PROJECT_SOURCE_DIR}/README.md"
  "-DKIV_PAGE=$<$<BOOL:${KIV_HOST_RUNS_PAGES}>:${PROJECT_SOURCE_DIR}/examples/window-state.js>"
  "-DKIV_WORK_DIR=${PROJECT_BINARY_DIR}/package-test"
  "-DKIV_GENERATOR=${CMAKE_GENERATOR}"
  "-DKIV_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}"
  "-DKIV_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
  "-DKIV_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
  "-DKIV_EXECUTOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
  "-DKIV_CXX_FLAGS=${kiv_package_cflags}"
  "-DKIV_LINKER_FLAGS=${kiv_package_ldflags}")
add_test(NAME kiv_package_${kiv_package_tier}
  COMMAND "${CMAKE_COMMAND}" ${kiv_package_args}
    -P "${CMAKE_CURRENT_LIST_DIR}/check/package.cmake")
set_tests_properties(kiv_package_${kiv_package_tier} PROPERTIES
  LABELS "${kiv_package_tier};package"
  TIMEOUT 300)
if(WIN32)
  set_tests_properties(kiv_package_${kiv_package_tier} PROPERTIES RUN_SERIAL TRUE)
endif()
