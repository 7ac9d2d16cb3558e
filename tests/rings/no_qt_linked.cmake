# Fails when PROGRAM needs a Qt library at run time.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE needed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()
if(needed MATCHES "libQt")
  message(FATAL_ERROR "${PROGRAM} links Qt")
endif()
