# Runs KIV_COMMAND (a list) and checks its exit code (KIV_EXIT), that its
# standard error matches KIV_STDERR and, when given, that its standard output
# matches KIV_STDOUT: for programs whose failure is the point.
execute_process(COMMAND ${KIV_COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "${KIV_EXIT}")
  message(FATAL_ERROR "exit code ${code}, expected ${KIV_EXIT}; stderr:\n${err}")
endif()
if(NOT err MATCHES "${KIV_STDERR}")
  message(FATAL_ERROR "stderr does not match '${KIV_STDERR}':\n${err}")
endif()
if(DEFINED KIV_STDOUT AND NOT out MATCHES "${KIV_STDOUT}")
  message(FATAL_ERROR "stdout does not match '${KIV_STDOUT}':\n${out}")
endif()
