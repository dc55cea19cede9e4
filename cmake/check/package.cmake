# Installs a kiv build into a scratch prefix, builds the host example of the
# README's "Using kiv in a host" (its CMakeLists.txt and main.cc, taken from the
# README itself) against it and runs it; for the Linux tier it also runs the
# installed kiv-host with no environment. Fails on any error. Run by the test
# kiv_package_<tier> (cmake/KivPackageTest.cmake):
#
#   cmake -DKIV_BUILD_DIR=... -DKIV_README=... -DKIV_WORK_DIR=...
#         -DKIV_GENERATOR=... [-DKIV_MAKE_PROGRAM=...] [-DKIV_BUILD_TYPE=...]
#         [-DKIV_TOOLCHAIN_FILE=...] [-DKIV_EXECUTOR=...]
#         [-DKIV_CXX_FLAGS=...] [-DKIV_LINKER_FLAGS=...] -P cmake/check/package.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/support.cmake")
kiv_require(KIV_BUILD_DIR KIV_README KIV_WORK_DIR KIV_GENERATOR)

set(prefix "${KIV_WORK_DIR}/prefix")
set(source "${KIV_WORK_DIR}/my_host")
set(build "${KIV_WORK_DIR}/build")
file(REMOVE_RECURSE "${KIV_WORK_DIR}")

# The README's file <name>: the fenced block after "<!-- host example: <name> -->".
foreach(name CMakeLists.txt main.cc)
  kiv_fenced_block("${KIV_README}" "host example: ${name}" text)
  file(WRITE "${source}/${name}" "${text}\n")
endforeach()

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

kiv_consumer_configure_args(configure_args "${source}" "${build}" "${prefix}")
if(KIV_TOOLCHAIN_FILE)
  # The toolchain file as the package installed it, with CMAKE_PREFIX_PATH
  # alone, as the README shows.
  set(installed_toolchain "${prefix}/share/kiv/toolchain-mingw-i686.cmake")
  if(NOT EXISTS "${installed_toolchain}")
    message(FATAL_ERROR "the install has no share/kiv/toolchain-mingw-i686.cmake")
  endif()
  list(APPEND configure_args "-DCMAKE_TOOLCHAIN_FILE=${installed_toolchain}")
endif()
kiv_run("configuring the consumer" "${CMAKE_COMMAND}" ${configure_args})
kiv_run("building the consumer" "${CMAKE_COMMAND}" --build "${build}")

file(GLOB program "${build}/my_host" "${build}/my_host.exe")
if(NOT program)
  message(FATAL_ERROR "the host example was not built in ${build}")
endif()
if(KIV_TOOLCHAIN_FILE)
  set(executor "${prefix}/share/kiv/wine-run")
else()
  set(executor ${KIV_EXECUTOR})
endif()
kiv_run("running the host example" ${executor} "${program}")
message("${kiv_output}")
if(NOT kiv_output MATCHES "my_host: kiv found the main window; SizeTo gave 800x600")
  message(FATAL_ERROR "the host example did not print what the installed kiv should give")
endif()

# The installed kiv-host runs a page from the prefix alone: with no
# environment, and with every library it loads found in the prefix or in the
# system's folders, none in the build tree.
if(EXISTS "${prefix}/bin/kiv-host" AND KIV_PAGE)
  kiv_run("running the installed kiv-host" env -i "${prefix}/bin/kiv-host" "${KIV_PAGE}")
  kiv_run("listing the installed kiv-host's libraries" env -i ldd "${prefix}/bin/kiv-host")
  string(REGEX MATCHALL "=> [^ ]+" loaded "${kiv_output}")
  foreach(each IN LISTS loaded)
    string(SUBSTRING "${each}" 3 -1 path)
    if(NOT path MATCHES "^(${prefix}/|/lib|/usr/lib)")
      message(FATAL_ERROR "the installed kiv-host loads ${path}, outside the install:\n${kiv_output}")
    endif()
  endforeach()
  if(NOT kiv_output MATCHES "${prefix}/(bin/\\.\\./)?lib/libnode")
    message(FATAL_ERROR "the installed kiv-host does not load the V8 of the install:\n${kiv_output}")
  endif()
  message("the installed kiv-host ran ${KIV_PAGE}")
endif()
