# Installs a kiv build into a scratch prefix, builds examples/host against it
# as a host's own project would, and runs it: under Wine driven from a second
# process (drive_example_host), framed and frameless; on the Linux tier (the
# model's windows never leave their process) it comes up and ends on time.
# Run by the test kiv_example_host_<tier> (cmake/KivExampleHostTest.cmake):
#
#   cmake -DKIV_BUILD_DIR=... -DKIV_EXAMPLE_DIR=... -DKIV_WORK_DIR=...
#         -DKIV_GENERATOR=... [-DKIV_MAKE_PROGRAM=...] [-DKIV_BUILD_TYPE=...]
#         [-DKIV_WINDOWS=ON] [-DKIV_CXX_FLAGS=...] [-DKIV_LINKER_FLAGS=...]
#         -P cmake/check/example_host.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/support.cmake")
kiv_require(KIV_BUILD_DIR KIV_EXAMPLE_DIR KIV_WORK_DIR KIV_GENERATOR)

set(prefix "${KIV_WORK_DIR}/prefix")
set(build "${KIV_WORK_DIR}/build")
file(REMOVE_RECURSE "${KIV_WORK_DIR}")

kiv_run("cmake --install" "${CMAKE_COMMAND}" --install "${KIV_BUILD_DIR}" --prefix "${prefix}")

kiv_build_consumer("examples/host" "${KIV_EXAMPLE_DIR}" "${build}" "${prefix}" "${KIV_WINDOWS}")

if(KIV_WINDOWS)
  foreach(option "" "--frameless")
    kiv_run("driving example_host ${option}" "${prefix}/share/kiv/wine-run" "${build}/drive_example_host.exe"
            ${option})
    message("${kiv_output}")
    if(NOT kiv_output MATCHES "drive_example_host: every answer as expected")
      message(FATAL_ERROR "drive_example_host did not get the answers kiv::host gives")
    endif()
  endforeach()
else()
  execute_process(COMMAND "${build}/example_host" --frameless --timeout=300
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT result STREQUAL "3" OR NOT out MATCHES "^example_host pid=[0-9]+ form=0x[0-9A-F]+")
    message(FATAL_ERROR "example_host did not come up and end on time (exit ${result})")
  endif()
endif()
