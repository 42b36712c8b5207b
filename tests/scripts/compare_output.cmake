# SPDX-License-Identifier: MIT
# Runs PROGRAM with ARGS and fails unless it exits with status 0 and its standard output
# equals the file EXPECTED byte for byte.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${args}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}\n${errors}")
endif()
if(NOT output STREQUAL expected)
  get_filename_component(name ${EXPECTED} NAME)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${output}")
  message(FATAL_ERROR "output of ${PROGRAM} differs from ${EXPECTED}; "
                      "see ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual")
endif()
