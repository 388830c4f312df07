# The source tree's floors, each folder one floor: base at the bottom; the
# system services and the toolkit on it; the layouts on the toolkit; the
# handlers above: the power, registry and autostart handlers (system), the
# schedule on them, the shell on everything. No file includes a header of a
# floor above its own, nor of a folder no floor names.
#   cmake -DSOURCE_DIR=<src> -P include_floors_test.cmake
cmake_policy(SET CMP0057 NEW)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/source_files.cmake)
set(allowed_base base)
set(allowed_services base services)
set(allowed_toolkit base toolkit)
set(allowed_layouts base toolkit layouts)
set(allowed_system base services toolkit layouts system)
set(allowed_schedule base services toolkit layouts system schedule)
set(allowed_shell base services toolkit layouts system schedule shell)

tavmoor_source_files(sources ${SOURCE_DIR})
set(failures 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[a-z]+" floor "${source}")
  if(NOT DEFINED allowed_${floor})
    message(SEVERE_WARNING "${source} is in ${floor}/, which stands on no floor")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"[a-z]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target "${line}")
    if(NOT target IN_LIST allowed_${floor})
      message(SEVERE_WARNING "${source} (${floor}) includes ${target}/: ${line}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) run up a floor")
endif()
message(STATUS "every include stays on its floor or below")
