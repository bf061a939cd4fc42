# Runs a generator of committed files into a scratch place and fails when
# anything it makes differs from what is committed.
#   -DPYTHON= -DGENERATOR= -DOUTPUT=<what the generator is given>
#   -DPAIRS=<made>|<committed>;...
#   -DRECORD=<the committed record of what the files were made with>, for
#    the generators that write one (OUTPUT.inputs, tools/generator_inputs.py)
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()

# The inputs, among those the generator records, that are not what the
# committed files were made with, as "name: now X, made with Y".
function(changed_inputs made_record committed_record result)
  set(changes "")
  file(STRINGS ${made_record} now_lines)
  set(then_lines "")
  if(EXISTS ${committed_record})
    file(STRINGS ${committed_record} then_lines)
  endif()
  foreach(line IN LISTS now_lines)
    string(REGEX MATCH "^([^ ]+) (.*)$" ignored "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(version "${CMAKE_MATCH_2}")
    set(was "nothing recorded")
    foreach(old IN LISTS then_lines)
      string(REGEX MATCH "^([^ ]+) (.*)$" ignored "${old}")
      if(CMAKE_MATCH_1 STREQUAL name)
        set(was "${CMAKE_MATCH_2}")
      endif()
    endforeach()
    if(NOT was STREQUAL version)
      list(APPEND changes "${name}: now ${version}, made with ${was}")
    endif()
  endforeach()
  set(${result} "${changes}" PARENT_SCOPE)
endfunction()

foreach(pair IN LISTS PAIRS)
  string(REPLACE "|" ";" files "${pair}")
  list(GET files 0 made)
  list(GET files 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${made} ${committed} RESULT_VARIABLE differs)
  if(NOT differs)
    continue()
  endif()
  if(NOT RECORD)
    message(FATAL_ERROR "${committed} is not what ${GENERATOR} makes: run it again and commit the result")
  endif()
  changed_inputs(${OUTPUT}.inputs ${RECORD} changes)
  if(changes)
    list(JOIN changes "\n  " listed)
    message(FATAL_ERROR "${committed} is not what ${GENERATOR} makes here, which has other inputs than the "
      "committed file was made with (${RECORD}):\n  ${listed}\nEither install the inputs recorded, or make the "
      "file again with these and check it (a form: its letters drawn, its fields filled) before committing it "
      "with its record.")
  endif()
  message(FATAL_ERROR "${committed} is not what ${GENERATOR} makes, with the same inputs as it was made with "
    "(${RECORD}): the generator or the file was changed alone; run the generator and commit its result.")
endforeach()
