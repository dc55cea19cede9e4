# Smoke test of a tier: runs a GoogleTest program with --gtest_list_tests and
# fails unless it exited 0 and listed at least one test. A Wine that runs
# nothing (64-bit Wine only, or a broken prefix) exits 0 and prints nothing;
# without this check, discovery would find no tests and the tier would pass.
#
#   cmake -DKIV_PROGRAM=<program> [-DKIV_EXECUTOR=<runner;args>] -P cmake/check/test_list.cmake
#
# Wine ends lines with CRLF; the carriage returns are ignored.
cmake_minimum_required(VERSION 3.25)

if(NOT KIV_PROGRAM)
  message(FATAL_ERROR "KIV_PROGRAM is not set")
endif()
if(NOT EXISTS "${KIV_PROGRAM}")
  message(FATAL_ERROR "${KIV_PROGRAM} has not been built")
endif()

execute_process(
  COMMAND ${KIV_EXECUTOR} "${KIV_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 120)
string(REPLACE "\r" "" output "${output}")

if(NOT result STREQUAL "0")
  message(FATAL_ERROR
    "${KIV_PROGRAM} --gtest_list_tests failed (${result})\n"
    "stdout:\n${output}\nstderr:\n${errors}")
endif()

# A suite line ("Suite." possibly followed by "  # TypeParam = ...") followed
# by indented test names.
string(REGEX MATCHALL "\n  [A-Za-z_][A-Za-z0-9_/]*" tests "\n${output}")
list(LENGTH tests count)
if(count EQUAL 0 OR NOT output MATCHES "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\.")
  message(FATAL_ERROR
    "${KIV_PROGRAM} exited 0 but listed no tests: nothing really ran.\n"
    "stdout:\n${output}\nstderr:\n${errors}")
endif()
message(STATUS "${KIV_PROGRAM} lists ${count} tests")
