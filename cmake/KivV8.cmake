# V8 for the script binding, as the INTERFACE target kiv_v8: V8's headers on the
# SYSTEM include path, the library that holds V8 and libplatform, and
# -fno-rtti (V8 is built without RTTI, so a class that derives from a V8 class
# must be too, or its type information names symbols V8 does not have).
# kiv links it privately; a host that embeds V8 itself (kiv-host) links it too.
#
#   Linux:   V8 10.2 from Debian's libnode, unpacked by tools/fetch-libnode.sh
#            into KIV_LIBNODE_DIR (default build/deps/libnode). KIV_V8_INCLUDE_DIR
#            and KIV_V8_LIBRARIES, when set, take the place of that folder.
#            KIV_V8_NODE_DIR, when set, names an official Node.js build
#            instead (tools/fetch-node.sh caches those of V8 11.3 to 14.6):
#            its headers, and no library at all, since V8 is then the one
#            inside that node executable, which loads kiv's programs as
#            addons (embedding/); KIV_V8_IN_NODE is then true.
#   Windows: the host's V8, from KIV_V8_INCLUDE_DIR and KIV_V8_LIBRARIES. Without
#            them there is no kiv_v8, and KIV_HAVE_V8 is false.
#
# Sets KIV_HAVE_V8, KIV_V8_IN_NODE, and KIV_V8_VERSION to the headers'
# "major.minor".
#
# The headers and the library must be the same V8: headers of another version
# compile and link against the library and then misbehave at run time. So the
# configuration reads V8_MAJOR_VERSION and V8_MINOR_VERSION from the headers
# and compares them with what the library reports through v8::V8::GetVersion()
# in a small program that is built and run (try_run); it fails on a mismatch.
# A cross build cannot run the program, and only checks that it links. With
# KIV_V8_NODE_DIR the node executable itself reports its V8.

include_guard(GLOBAL)

set(KIV_LIBNODE_INCLUDE_DIR "${KIV_LIBNODE_DIR}/usr/include/node")
set(KIV_LIBNODE_LIBRARY "${KIV_LIBNODE_DIR}/usr/lib/x86_64-linux-gnu/libnode.so.108")

# Reads "major.minor" from <include_dir>/v8-version.h into <out>.
function(kiv_v8_header_version include_dir out)
  set(header "${include_dir}/v8-version.h")
  if(NOT EXISTS "${header}")
    message(FATAL_ERROR "V8's headers are not in ${include_dir}: ${header} is missing.")
  endif()
  file(STRINGS "${header}" major_line REGEX "^#define V8_MAJOR_VERSION +[0-9]+")
  file(STRINGS "${header}" minor_line REGEX "^#define V8_MINOR_VERSION +[0-9]+")
  string(REGEX REPLACE ".* ([0-9]+)$" "\\1" major "${major_line}")
  string(REGEX REPLACE ".* ([0-9]+)$" "\\1" minor "${minor_line}")
  if(NOT major MATCHES "^[0-9]+$" OR NOT minor MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${header} holds no V8_MAJOR_VERSION and V8_MINOR_VERSION.")
  endif()
  set(${out} "${major}.${minor}" PARENT_SCOPE)
endfunction()

# The C++ standard that V8 "major.minor"'s headers need into <out>: from 13.0
# on they refuse anything below C++20.
function(kiv_v8_cxx_standard version out)
  if(version VERSION_GREATER_EQUAL 13.0)
    set(${out} 20 PARENT_SCOPE)
  else()
    set(${out} 17 PARENT_SCOPE)
  endif()
endfunction()

# Fails the configuration unless the library reports the headers' version.
# The result is kept in the cache for as long as the inputs stay the same.
function(kiv_v8_check_library include_dir libraries header_version)
  set(inputs "${include_dir}|${libraries}|${header_version}|${CMAKE_CXX_COMPILER}")
  if(KIV_V8_CHECKED STREQUAL inputs)
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/kiv_v8_version")
  file(WRITE "${dir}/v8_version.cc" [=[
#include <v8.h>
#include <cstdio>
int main() {
  // Only the library's answer counts; the headers' own numbers are read by CMake.
  std::printf("kiv-v8-version=%s\n", v8::V8::GetVersion());
  return 0;
}
]=])
  set(flags "-DINCLUDE_DIRECTORIES=${include_dir}")
  kiv_v8_cxx_standard("${header_version}" standard)
  if(CMAKE_CROSSCOMPILING)
    try_compile(linked "${dir}/build" "${dir}/v8_version.cc"
      CMAKE_FLAGS ${flags}
      LINK_LIBRARIES ${libraries}
      CXX_STANDARD ${standard}
      OUTPUT_VARIABLE output)
    if(NOT linked)
      message(FATAL_ERROR
        "A program using V8's headers in ${include_dir} does not link with ${libraries}:\n${output}")
    endif()
    message(STATUS "V8 ${header_version} headers link with ${libraries} "
                   "(a cross build cannot ask the library for its version)")
  else()
    try_run(ran linked "${dir}/build" "${dir}/v8_version.cc"
      CMAKE_FLAGS ${flags}
      LINK_LIBRARIES ${libraries}
      CXX_STANDARD ${standard}
      COMPILE_OUTPUT_VARIABLE output
      RUN_OUTPUT_VARIABLE run_output)
    if(NOT linked)
      message(FATAL_ERROR
        "A program using V8's headers in ${include_dir} does not link with ${libraries}:\n${output}")
    endif()
    if(NOT ran EQUAL 0 OR NOT run_output MATCHES "kiv-v8-version=([0-9]+)\\.([0-9]+)")
      message(FATAL_ERROR
        "A program linked with ${libraries} could not report V8's version:\n${run_output}")
    endif()
    set(library_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
    if(NOT library_version STREQUAL header_version)
      message(FATAL_ERROR
        "V8's headers and library disagree: the headers in ${include_dir} are V8 "
        "${header_version}, the library ${libraries} is V8 ${library_version}. Use headers "
        "and library of one V8 (on Linux the pair that tools/fetch-libnode.sh unpacks; never "
        "/usr/include/node, which belongs to the machine's Node.js).")
    endif()
    message(STATUS "V8 ${header_version}: headers ${include_dir}, library ${libraries}")
  endif()
  set(KIV_V8_CHECKED "${inputs}" CACHE INTERNAL "The V8 headers and library last found consistent")
endfunction()

# Fails the configuration unless node reports the headers' version.
function(kiv_v8_check_node node header_version)
  execute_process(COMMAND "${node}" -p "process.versions.v8"
    OUTPUT_VARIABLE reported RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT reported MATCHES "^([0-9]+)\\.([0-9]+)")
    message(FATAL_ERROR "${node} could not report its V8 version (${status}): ${reported}")
  endif()
  set(node_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
  if(NOT node_version STREQUAL header_version)
    message(FATAL_ERROR
      "V8's headers and node disagree: the headers are V8 ${header_version}, ${node} runs V8 "
      "${node_version}. Use the headers in the same package as the node executable.")
  endif()
  message(STATUS "V8 ${header_version}: the V8 inside ${node}")
endfunction()

set(KIV_HAVE_V8 FALSE)
set(KIV_V8_IN_NODE FALSE)
set(KIV_V8_VERSION "")
if(WIN32)
  if(KIV_V8_INCLUDE_DIR AND KIV_V8_LIBRARIES)
    set(kiv_v8_include_dir "${KIV_V8_INCLUDE_DIR}")
    set(kiv_v8_libraries "${KIV_V8_LIBRARIES}")
  elseif(KIV_V8_INCLUDE_DIR OR KIV_V8_LIBRARIES)
    message(FATAL_ERROR "Set both KIV_V8_INCLUDE_DIR and KIV_V8_LIBRARIES, or neither.")
  else()
    message(STATUS "No V8 for Windows given (KIV_V8_INCLUDE_DIR, KIV_V8_LIBRARIES): "
                   "kiv.dll is built without the script binding, so it has no SetupKivObject")
    return()
  endif()
elseif(KIV_V8_NODE_DIR)
  if(KIV_V8_INCLUDE_DIR OR KIV_V8_LIBRARIES)
    message(FATAL_ERROR "KIV_V8_NODE_DIR brings its own V8: set no KIV_V8_INCLUDE_DIR or KIV_V8_LIBRARIES.")
  endif()
  set(KIV_NODE_EXECUTABLE "${KIV_V8_NODE_DIR}/bin/node")
  set(kiv_v8_include_dir "${KIV_V8_NODE_DIR}/include/node")
  if(NOT EXISTS "${KIV_NODE_EXECUTABLE}" OR NOT EXISTS "${kiv_v8_include_dir}/node.h")
    message(FATAL_ERROR "${KIV_V8_NODE_DIR} holds no Node.js build (bin/node and include/node): "
                        "run tools/fetch-node.sh")
  endif()
  set(kiv_v8_libraries "")
  set(KIV_V8_IN_NODE TRUE)
else()
  if(KIV_V8_INCLUDE_DIR OR KIV_V8_LIBRARIES)
    if(NOT KIV_V8_INCLUDE_DIR OR NOT KIV_V8_LIBRARIES)
      message(FATAL_ERROR "Set both KIV_V8_INCLUDE_DIR and KIV_V8_LIBRARIES, or neither.")
    endif()
    set(kiv_v8_include_dir "${KIV_V8_INCLUDE_DIR}")
    set(kiv_v8_libraries "${KIV_V8_LIBRARIES}")
  else()
    if(NOT EXISTS "${KIV_LIBNODE_INCLUDE_DIR}/v8-version.h" OR NOT EXISTS "${KIV_LIBNODE_LIBRARY}")
      message(FATAL_ERROR
        "V8 10.2 from Debian's libnode is missing in ${KIV_LIBNODE_DIR}. Run "
        "tools/fetch-libnode.sh (it downloads libnode108 and libnode-dev and unpacks them there, "
        "without installing anything), or set KIV_LIBNODE_DIR to where they are unpacked.")
    endif()
    set(kiv_v8_include_dir "${KIV_LIBNODE_INCLUDE_DIR}")
    set(kiv_v8_libraries "${KIV_LIBNODE_LIBRARY}")
  endif()
endif()

kiv_v8_header_version("${kiv_v8_include_dir}" KIV_V8_VERSION)
if(KIV_V8_IN_NODE)
  kiv_v8_check_node("${KIV_NODE_EXECUTABLE}" "${KIV_V8_VERSION}")
else()
  kiv_v8_check_library("${kiv_v8_include_dir}" "${kiv_v8_libraries}" "${KIV_V8_VERSION}")
endif()

add_library(kiv_v8 INTERFACE)
target_include_directories(kiv_v8 SYSTEM INTERFACE "${kiv_v8_include_dir}")
target_link_libraries(kiv_v8 INTERFACE ${kiv_v8_libraries})
kiv_v8_cxx_standard("${KIV_V8_VERSION}" kiv_v8_standard)
target_compile_features(kiv_v8 INTERFACE cxx_std_${kiv_v8_standard})
if(KIV_V8_NO_RTTI)
  # MSVC holds for clang-cl too, which ignores -fno-rtti.
  target_compile_options(kiv_v8 INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:$<IF:$<BOOL:${MSVC}>,/GR-,-fno-rtti>>)
endif()
set(KIV_HAVE_V8 TRUE)
