# cmake -DEMBED_SCRIPT=embed_bytes.cmake -DINPUT=file -DWORK_DIR=dir -P embed_bytes_test.cmake
# The generated array holds INPUT's bytes in order, in lines short enough for
# every compiler.
set(output ${WORK_DIR}/embed_bytes_test.cpp)
execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${INPUT} -DOUTPUT=${output} -P ${EMBED_SCRIPT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "embed_bytes.cmake failed: ${result}")
endif()

file(STRINGS ${output} lines)
set(longest 0)
foreach(line IN LISTS lines)
  string(LENGTH "${line}" length)
  if(length GREATER longest)
    set(longest ${length})
  endif()
endforeach()
if(longest GREATER 120)
  message(FATAL_ERROR "the generated source has a line of ${longest} characters")
endif()

file(READ ${output} generated)
string(REGEX MATCH "= {\n(.*)\n};" array "${generated}")
string(REGEX REPLACE "0x|,|\n" "" embedded "${CMAKE_MATCH_1}")
file(READ ${INPUT} expected HEX)
if(NOT embedded STREQUAL expected)
  message(FATAL_ERROR "the generated array does not hold the input's bytes")
endif()
file(REMOVE ${output})
