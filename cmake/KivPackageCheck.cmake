# Installs a kiv build into a scratch prefix, builds the consumer project
# against it and runs the consumer program. Fails on any error. Run by the test
# kiv_package_<tier> (cmake/KivPackageTest.cmake):
#
#   cmake -DKIV_BUILD_DIR=... -DKIV_CONSUMER_SOURCE_DIR=... -DKIV_WORK_DIR=...
#         -DKIV_GENERATOR=... [-DKIV_MAKE_PROGRAM=...] [-DKIV_BUILD_TYPE=...]
#         [-DKIV_TOOLCHAIN_FILE=...] [-DKIV_EXECUTOR=...]
#         [-DKIV_CXX_FLAGS=...] [-DKIV_LINKER_FLAGS=...] -P KivPackageCheck.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var KIV_BUILD_DIR KIV_CONSUMER_SOURCE_DIR KIV_WORK_DIR KIV_GENERATOR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(kiv_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${result}):\n${ARGN}\n${out}\n${err}")
  endif()
  set(kiv_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix "${KIV_WORK_DIR}/prefix")
set(build "${KIV_WORK_DIR}/build")
file(REMOVE_RECURSE "${KIV_WORK_DIR}")

kiv_run("cmake --install" "${CMAKE_COMMAND}" --install "${KIV_BUILD_DIR}" --prefix "${prefix}")

foreach(file include/kiv.h include/kiv/form/protocol.h)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
file(GLOB_RECURSE config_files "${prefix}/*/kivConfig.cmake")
if(NOT config_files)
  message(FATAL_ERROR "the install has no kivConfig.cmake")
endif()

set(configure_args -S "${KIV_CONSUMER_SOURCE_DIR}" -B "${build}" -G "${KIV_GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${prefix}")
if(KIV_MAKE_PROGRAM)
  list(APPEND configure_args "-DCMAKE_MAKE_PROGRAM=${KIV_MAKE_PROGRAM}")
endif()
if(KIV_BUILD_TYPE)
  list(APPEND configure_args "-DCMAKE_BUILD_TYPE=${KIV_BUILD_TYPE}")
endif()
if(KIV_CXX_FLAGS)
  list(APPEND configure_args "-DCMAKE_CXX_FLAGS=${KIV_CXX_FLAGS}")
endif()
if(KIV_LINKER_FLAGS)
  list(APPEND configure_args "-DCMAKE_EXE_LINKER_FLAGS=${KIV_LINKER_FLAGS}")
endif()
if(KIV_TOOLCHAIN_FILE)
  # A cross build looks for packages below its roots only: add the prefix.
  list(APPEND configure_args "-DCMAKE_TOOLCHAIN_FILE=${KIV_TOOLCHAIN_FILE}"
    "-DCMAKE_FIND_ROOT_PATH=${prefix}")
endif()
kiv_run("configuring the consumer" "${CMAKE_COMMAND}" ${configure_args})
kiv_run("building the consumer" "${CMAKE_COMMAND}" --build "${build}")

file(GLOB program "${build}/kiv_consumer" "${build}/kiv_consumer.exe")
if(NOT program)
  message(FATAL_ERROR "the consumer program was not built in ${build}")
endif()
kiv_run("running the consumer" ${KIV_EXECUTOR} "${program}")
message("${kiv_output}")
if(NOT kiv_output MATCHES "kiv package: SingleProcess=1 NodeArgs=--x")
  message(FATAL_ERROR "the consumer did not print what the installed kiv should give")
endif()
