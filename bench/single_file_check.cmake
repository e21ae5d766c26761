# Runs lumora_bench on a data directory of one day file: every step the data
# allows must run, the skipped ones are named, the dump is written and the
# exit status is 0.
#   cmake -DBENCH=<lumora_bench> -DDAYFILE=<a day file> -DWORK=<folder> -P single_file_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(COPY "${DAYFILE}" DESTINATION "${WORK}/data")
execute_process(COMMAND "${BENCH}" "${WORK}/data" --dump "${WORK}/dump.csv"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora_bench exited with ${status} on one day file")
endif()
if(NOT EXISTS "${WORK}/dump.csv")
  message(FATAL_ERROR "no dump written")
endif()
file(READ "${WORK}/dump.csv" dump)
if(dump STREQUAL "")
  message(FATAL_ERROR "the dump is empty")
endif()
if(NOT out MATCHES "skipped: [^\n]*two day files")
  message(FATAL_ERROR "the skipped step is not named with its reason")
endif()
if(NOT out MATCHES "peak resident memory")
  message(FATAL_ERROR "the run did not reach its end")
endif()
