# Fails unless `kestra-db info` calls FILE current.
execute_process(COMMAND ${TOOL} info ${FILE} OUTPUT_VARIABLE info RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT info MATCHES "Currency: current")
  message(FATAL_ERROR "the demo database is not current:\n${info}")
endif()
