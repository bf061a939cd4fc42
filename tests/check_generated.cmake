# Runs a generator of committed files into a scratch place and fails when
# anything it makes differs from what is committed.
#   -DPYTHON= -DGENERATOR= -DOUTPUT=<what the generator is given>
#   -DPAIRS=<made>|<committed>;...
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
foreach(pair IN LISTS PAIRS)
  string(REPLACE "|" ";" files "${pair}")
  list(GET files 0 made)
  list(GET files 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${made} ${committed} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${committed} is not what ${GENERATOR} makes: run it again and commit the result")
  endif()
endforeach()
