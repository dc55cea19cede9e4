# The test kiv_example_host_<tier>: examples/host built from the installed
# package and run (cmake/check/example_host.cmake). Included from
# tests/CMakeLists.txt after KivPackageTest.cmake, whose flags it shares.

include_guard(GLOBAL)

add_test(NAME kiv_example_host_${kiv_package_tier}
  COMMAND "${CMAKE_COMMAND}"
    "-DKIV_BUILD_DIR=${PROJECT_BINARY_DIR}"
    "-DKIV_EXAMPLE_DIR=${PROJECT_SOURCE_DIR}/examples/host"
    "-DKIV_WORK_DIR=${PROJECT_BINARY_DIR}/example-host-test"
    "-DKIV_GENERATOR=${CMAKE_GENERATOR}"
    "-DKIV_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}"
    "-DKIV_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
    "-DKIV_WINDOWS=$<BOOL:${WIN32}>"
    "-DKIV_CXX_FLAGS=${kiv_package_cflags}"
    "-DKIV_LINKER_FLAGS=${kiv_package_ldflags}"
    -P "${CMAKE_CURRENT_LIST_DIR}/check/example_host.cmake")
set_tests_properties(kiv_example_host_${kiv_package_tier} PROPERTIES
  LABELS "${kiv_package_tier};package"
  TIMEOUT 300)
if(WIN32)
  set_tests_properties(kiv_example_host_${kiv_package_tier} PROPERTIES RUN_SERIAL TRUE)
endif()
