# Runs KIV_COMMAND (a list) and checks its exit code (KIV_EXIT) and that its
# standard error matches KIV_STDERR: for programs whose failure is the point.
execute_process(COMMAND ${KIV_COMMAND} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code STREQUAL "${KIV_EXIT}")
  message(FATAL_ERROR "exit code ${code}, expected ${KIV_EXIT}; stderr:\n${err}")
endif()
if(NOT err MATCHES "${KIV_STDERR}")
  message(FATAL_ERROR "stderr does not match '${KIV_STDERR}':\n${err}")
endif()
