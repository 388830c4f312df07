# cmake -DSOURCE_DIR=<the source tree> -DWORK_DIR=<dir> -P resource_script_test.cmake
# A project of one, two, three and four version numbers: the resource
# script's version block and the manifest get all four, the missing ones 0.
set(failures 0)
foreach(case IN ITEMS "1|1,0,0,0|1.0.0.0" "1.1|1,1,0,0|1.1.0.0" "2.0.7|2,0,7,0|2.0.7.0" "3.4.5.6|3,4,5,6|3.4.5.6")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 version)
  list(GET case 1 numbers)
  list(GET case 2 text)
  string(REPLACE "." "\\." text_pattern "${text}")
  set(project_dir ${WORK_DIR}/resource_script_${version})
  file(REMOVE_RECURSE ${project_dir})
  file(WRITE ${project_dir}/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.25)\n"
       "project(VersionProbe VERSION ${version} LANGUAGES NONE)\n"
       "set(PROJECT_SOURCE_DIR \"${SOURCE_DIR}\")\n"
       "include(\"${SOURCE_DIR}/cmake/resource_script.cmake\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project_dir} -B ${project_dir}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(SEVERE_WARNING "VERSION ${version}: the configuration failed (${result}):\n${output}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  file(READ ${project_dir}/build/resources/tavmoor_version.h header)
  file(READ ${project_dir}/build/resources/tavmoor.manifest manifest)
  if(NOT header MATCHES "#define TAVMOOR_VERSION_NUMBERS ${numbers}\n")
    message(SEVERE_WARNING "VERSION ${version}: the version block's numbers are not ${numbers}:\n${header}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(NOT header MATCHES "#define TAVMOOR_VERSION_TEXT \"${text_pattern}\"\n")
    message(SEVERE_WARNING "VERSION ${version}: the version block's text is not ${text}:\n${header}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(NOT manifest MATCHES "name=\"Tavmoor\" version=\"${text_pattern}\"")
    message(SEVERE_WARNING "VERSION ${version}: the manifest's assembly version is not ${text}")
    math(EXPR failures "${failures} + 1")
  endif()
  file(REMOVE_RECURSE ${project_dir})
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} version check(s) failed")
endif()
message(STATUS "every version gets four numbers")
