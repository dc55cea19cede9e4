# The warnings of kiv's own code: the INTERFACE target kiv_warnings, which every
# first-party target links privately,
#
#   target_link_libraries(<target> PRIVATE kiv_warnings)
#
# (an installed target links $<BUILD_INTERFACE:kiv_warnings>, so the package
# does not ask for it)
# -Wall -Wextra (MSVC-style compilers: /W4), and with KIV_WERROR every warning
# an error; tools/test.sh turns KIV_WERROR on, so CI fails on a new warning.
# Third-party code (GoogleTest, Google Benchmark, libuv, V8's headers) comes in
# as SYSTEM and is not held to them.
#
# kiv_check_warnings(), called last from the top-level CMakeLists.txt, fails
# the configuration when a compiled target of the project does not link
# kiv_warnings, so that a new target cannot miss them.

include_guard(GLOBAL)


add_library(kiv_warnings INTERFACE)
if(MSVC)
  target_compile_options(kiv_warnings INTERFACE /W4 $<$<BOOL:${KIV_WERROR}>:/WX>)
else()
  target_compile_options(kiv_warnings INTERFACE -Wall -Wextra $<$<BOOL:${KIV_WERROR}>:-Werror>)
endif()

function(kiv_check_warnings_in dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    list(FILTER links INCLUDE REGEX "^(\\$<BUILD_INTERFACE:)?kiv_warnings>?$")
    if(NOT links)
      message(FATAL_ERROR "${target} (${dir}) does not link kiv_warnings: add "
                          "target_link_libraries(${target} PRIVATE kiv_warnings)")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    # Vendored sources (Google Benchmark under build/deps) are not the project's.
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdir}" NORMALIZE inside)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${subdir}" NORMALIZE in_build)
    cmake_path(IS_PREFIX kiv_deps_dir "${subdir}" NORMALIZE in_deps)
    if(inside AND NOT in_build AND NOT in_deps)
      kiv_check_warnings_in("${subdir}")
    endif()
  endforeach()
endfunction()

function(kiv_check_warnings)
  set(kiv_deps_dir "${PROJECT_SOURCE_DIR}/build")
  kiv_check_warnings_in("${PROJECT_SOURCE_DIR}")
endfunction()
