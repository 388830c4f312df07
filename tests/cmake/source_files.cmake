# The house checks' one way to list the files they check: the .h and .cpp
# files under `root`'s `folders` (all of root when none is named), relative
# to root. A check that finds nothing stops with an error, so that a check
# over nothing (a wrong or relative path) never passes.
function(tavmoor_source_files out root)
  set(patterns)
  if(ARGN)
    foreach(folder IN LISTS ARGN)
      list(APPEND patterns ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    endforeach()
  else()
    set(patterns ${root}/*.h ${root}/*.cpp)
  endif()
  file(GLOB_RECURSE found RELATIVE ${root} ${patterns})
  if(NOT found)
    message(FATAL_ERROR "no source file under ${root} ${ARGN}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
