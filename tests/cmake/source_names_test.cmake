# How the source files are named, checked for src/ and tools/:
# - code that needs Windows lives in a win32/ folder of its floor: outside
#   one, no file includes a system header with a .h name (<windows.h> and the
#   other Windows SDK headers), a header from a win32/ folder, or tests
#   _WIN32; so everything else builds and runs on any system;
# - no file name carries a _win32 mark instead;
# - under src/, no two files in different folders share a name (a header and
#   its source file in one folder share theirs);
# - under tests/, no two test files share a name, wherever they run, and each
#   test program's file opens with a comment line saying what it covers.
#   cmake -DSOURCE_DIR=<repository> -P source_names_test.cmake
cmake_policy(SET CMP0057 NEW)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/source_files.cmake)
set(failures 0)
macro(fail text)
  message(SEVERE_WARNING "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

tavmoor_source_files(sources ${SOURCE_DIR} src tools)
foreach(source IN LISTS sources)
  get_filename_component(name "${source}" NAME)
  if(name MATCHES "_win32")
    fail("${source}: Windows code goes in a win32/ folder, not under a _win32 name")
  endif()
  if(source MATCHES "/win32/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} windows_lines REGEX "^#include <[A-Za-z0-9_]+\\.h>|^#include \"[a-z_/]*win32/|^#[a-z]+.*[(\t ]_WIN32")
  foreach(line IN LISTS windows_lines)
    fail("${source} is outside a win32/ folder but needs Windows: ${line}")
  endforeach()
endforeach()

tavmoor_source_files(product ${SOURCE_DIR}/src)
foreach(source IN LISTS product)
  get_filename_component(stem "${source}" NAME_WE)
  get_filename_component(folder "${source}" DIRECTORY)
  if(DEFINED folder_of_${stem} AND NOT folder_of_${stem} STREQUAL folder)
    fail("src/${source} shares its name with a file in src/${folder_of_${stem}}/")
  endif()
  set(folder_of_${stem} "${folder}")
endforeach()

file(GLOB_RECURSE test_files RELATIVE ${SOURCE_DIR}/tests ${SOURCE_DIR}/tests/*_test.*)
if(NOT test_files)
  message(FATAL_ERROR "no test file under ${SOURCE_DIR}/tests")
endif()
foreach(test_file IN LISTS test_files)
  get_filename_component(name "${test_file}" NAME)
  string(MAKE_C_IDENTIFIER "${name}" key)
  if(DEFINED test_file_${key})
    fail("tests/${test_file} shares its name with tests/${test_file_${key}}")
  endif()
  set(test_file_${key} "${test_file}")
  if(name MATCHES "\\.cpp$")
    file(STRINGS ${SOURCE_DIR}/tests/${test_file} first_line LIMIT_COUNT 1)
    if(NOT first_line MATCHES "^// ")
      fail("tests/${test_file} does not open with a line saying what it covers")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} file(s) break the naming rule")
endif()
message(STATUS "every file is named by the rule")
