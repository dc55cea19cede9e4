# Helpers of the check scripts that tests run with `cmake -P`
# (package.cmake, subproject.cmake, example_host.cmake, help_text.cmake).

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

# Configures and builds the consumer project in <source> into <build> against
# the kiv in <prefix>, as a host's own project is built: the way the calling
# build is configured, with KIV_CXX_FLAGS and KIV_LINKER_FLAGS where set, and
# for the Windows tier (<windows> true) with the toolchain file <prefix> holds,
# the rest found through CMAKE_PREFIX_PATH alone, as the README shows. Further
# arguments go to the configure after these (a -D there wins).
function(kiv_build_consumer what source build prefix windows)
  kiv_configure_args(args)
  list(APPEND args -S "${source}" -B "${build}" "-DCMAKE_PREFIX_PATH=${prefix}")
  if(KIV_CXX_FLAGS)
    list(APPEND args "-DCMAKE_CXX_FLAGS=${KIV_CXX_FLAGS}")
  endif()
  if(KIV_LINKER_FLAGS)
    list(APPEND args "-DCMAKE_EXE_LINKER_FLAGS=${KIV_LINKER_FLAGS}")
  endif()
  if(windows)
    list(APPEND args "-DCMAKE_TOOLCHAIN_FILE=${prefix}/share/kiv/toolchain-mingw-i686.cmake")
  endif()
  kiv_run("configuring ${what}" "${CMAKE_COMMAND}" ${args} ${ARGN})
  kiv_run("building ${what}" "${CMAKE_COMMAND}" --build "${build}")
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

# The text of the fenced block that follows the line "<!-- marker -->" in a
# Markdown file, without its fences and its last newline. The block may be
# indented, as in a list; its lines keep their indent.
function(kiv_fenced_block file marker out)
  file(READ "${file}" document)
  string(FIND "${document}" "<!-- ${marker} -->" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} has no \"<!-- ${marker} -->\"")
  endif()
  string(SUBSTRING "${document}" ${at} -1 rest)
  if(NOT rest MATCHES "^[^\n]*\n *```[a-z]*\n(.*)$")
    message(FATAL_ERROR "\"${marker}\" in ${file} is followed by no fenced block")
  endif()
  set(rest "${CMAKE_MATCH_1}")
  string(REGEX MATCH "\n *```" fence "${rest}")
  string(FIND "${rest}" "${fence}" end)
  string(SUBSTRING "${rest}" 0 ${end} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
