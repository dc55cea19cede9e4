# Checks that a program's --help prints exactly the text a document shows for
# it, the fenced block after "<!-- <KIV_MARKER> -->", so the options are
# written once:
#
#   cmake -DKIV_COMMAND=<program;--help> -DKIV_DOCUMENT=<file.md> -DKIV_MARKER=<marker>
#         -P cmake/check/help_text.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/support.cmake")
kiv_require(KIV_COMMAND KIV_DOCUMENT KIV_MARKER)

execute_process(COMMAND ${KIV_COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${KIV_COMMAND} exited ${code}:\n${err}")
endif()
kiv_fenced_block("${KIV_DOCUMENT}" "${KIV_MARKER}" shown)
string(REGEX REPLACE "\n$" "" printed "${printed}")
if(NOT printed STREQUAL shown)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/help_printed.txt" "${printed}\n")
  message(FATAL_ERROR "${KIV_DOCUMENT} does not show what ${KIV_COMMAND} prints "
                      "(printed: ${CMAKE_CURRENT_BINARY_DIR}/help_printed.txt); copy that text into it")
endif()
