# Configures tests/subproject, a parent project that adds kiv with
# add_subdirectory, with GoogleTest and Google Benchmark out of reach
# (CMAKE_DISABLE_FIND_PACKAGE_*, and no GoogleTest sources for the Windows
# tier); checks that kiv registered no test in it, builds it and runs its
# program. Fails on any error. Run by the test kiv_subproject_<tier>:
#
#   cmake -DKIV_SOURCE_DIR=... -DKIV_WORK_DIR=... -DKIV_GENERATOR=...
#         [-DKIV_MAKE_PROGRAM=...] [-DKIV_BUILD_TYPE=...] [-DKIV_TOOLCHAIN_FILE=...]
#         [-DKIV_EXECUTOR=...] -P cmake/check/subproject.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/support.cmake")
kiv_require(KIV_SOURCE_DIR KIV_WORK_DIR KIV_GENERATOR)

set(build "${KIV_WORK_DIR}")
file(REMOVE_RECURSE "${build}")

kiv_configure_args(configure_args)
list(APPEND configure_args -S "${KIV_SOURCE_DIR}/tests/subproject" -B "${build}"
  "-DKIV_SOURCE_DIR=${KIV_SOURCE_DIR}"
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  "-DKIV_GOOGLETEST_SOURCE_DIR=${build}/no-googletest"
  "-DKIV_BENCHMARK_SOURCE_DIR=${build}/no-benchmark")
if(KIV_TOOLCHAIN_FILE)
  list(APPEND configure_args "-DCMAKE_TOOLCHAIN_FILE=${KIV_TOOLCHAIN_FILE}")
endif()
kiv_run("configuring the parent project" "${CMAKE_COMMAND}" ${configure_args})

kiv_run("listing the parent's tests" "${CMAKE_CTEST_COMMAND}" -N --test-dir "${build}")
if(NOT kiv_output MATCHES "Total Tests: 0")
  message(FATAL_ERROR "kiv registered tests in the parent project:\n${kiv_output}")
endif()

kiv_run("building the parent project" "${CMAKE_COMMAND}" --build "${build}" --target kiv_parent_host)
file(GLOB program "${build}/kiv_parent_host" "${build}/kiv_parent_host.exe")
if(NOT program)
  message(FATAL_ERROR "the parent's program was not built in ${build}")
endif()
kiv_run("running the parent's program" ${KIV_EXECUTOR} "${program}")
if(NOT kiv_output MATCHES "kiv as a subproject: SingleProcess=1 NodeArgs=--x")
  message(FATAL_ERROR "the parent's program did not print what kiv should give:\n${kiv_output}")
endif()
