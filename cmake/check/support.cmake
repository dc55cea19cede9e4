# Helpers of the check scripts that tests run with `cmake -P`
# (package.cmake, subproject.cmake, example_host.cmake).

# Fails unless every variable named is set.
function(kiv_require)
  foreach(var IN LISTS ARGN)
    if(NOT ${var})
      message(FATAL_ERROR "${var} is not set")
    endif()
  endforeach()
endfunction()

# The arguments that configure a project the way the calling build is
# configured: KIV_GENERATOR, and KIV_MAKE_PROGRAM and KIV_BUILD_TYPE where set.
function(kiv_configure_args out)
  set(args -G "${KIV_GENERATOR}")
  if(KIV_MAKE_PROGRAM)
    list(APPEND args "-DCMAKE_MAKE_PROGRAM=${KIV_MAKE_PROGRAM}")
  endif()
  if(KIV_BUILD_TYPE)
    list(APPEND args "-DCMAKE_BUILD_TYPE=${KIV_BUILD_TYPE}")
  endif()
  set(${out} "${args}" PARENT_SCOPE)
endfunction()

# The arguments that configure the consumer project in <source> into <build>
# against the kiv installed in <prefix>, the way the calling build is
# configured, with KIV_CXX_FLAGS and KIV_LINKER_FLAGS where set.
function(kiv_consumer_configure_args out source build prefix)
  kiv_configure_args(args)
  list(APPEND args -S "${source}" -B "${build}" "-DCMAKE_PREFIX_PATH=${prefix}")
  if(KIV_CXX_FLAGS)
    list(APPEND args "-DCMAKE_CXX_FLAGS=${KIV_CXX_FLAGS}")
  endif()
  if(KIV_LINKER_FLAGS)
    list(APPEND args "-DCMAKE_EXE_LINKER_FLAGS=${KIV_LINKER_FLAGS}")
  endif()
  set(${out} "${args}" PARENT_SCOPE)
endfunction()

# Runs a command; fails with its output unless it exits 0. Its standard output
# is left in kiv_output.
function(kiv_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${result}):\n${ARGN}\n${out}\n${err}")
  endif()
  set(kiv_output "${out}" PARENT_SCOPE)
endfunction()
