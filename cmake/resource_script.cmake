# The program's resource script, src/layouts/tavmoor.rc: the DEFAULT_ICON
# group, the version and the manifest. Every target that links it does so
# through tavmoor_link_resource_script, so each gets the same treatment.

# The one version number is project()'s: the resource script's version block
# and the manifest's assembly version are generated from it. Both need all
# four numbers: every part project() was not given reads as 0.
foreach(part IN ITEMS MINOR PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    set(PROJECT_VERSION_${part} 0)
  endif()
endforeach()
set(TAVMOOR_VERSION_NUMBERS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
set(TAVMOOR_VERSION_TEXT
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
set(TAVMOOR_RESOURCE_DIR ${PROJECT_BINARY_DIR}/resources)
configure_file(${PROJECT_SOURCE_DIR}/src/layouts/tavmoor_version.h.in
               ${TAVMOOR_RESOURCE_DIR}/tavmoor_version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/layouts/tavmoor.manifest.in
               ${TAVMOOR_RESOURCE_DIR}/tavmoor.manifest @ONLY)
# The release script names its zip after this file's one line.
file(WRITE ${PROJECT_BINARY_DIR}/version.txt "${PROJECT_VERSION}\n")

# Links tavmoor.rc into `target`. The script carries the manifest, so the
# Visual Studio linker must not make one of its own: two manifests collide.
function(tavmoor_link_resource_script target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/layouts/tavmoor.rc)
  # The generated version header and manifest are found on the include path.
  target_include_directories(${target} PRIVATE ${TAVMOOR_RESOURCE_DIR})
  # windres names no files the script reads, so the build is told of them
  # here: a changed icon must reach every executable that carries it.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/layouts/tavmoor.rc TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS
      "${TAVMOOR_RESOURCE_DIR}/tavmoor_version.h;${TAVMOOR_RESOURCE_DIR}/tavmoor.manifest;${PROJECT_SOURCE_DIR}/src/layouts/tavmoor.ico")
  if(MSVC)
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
  set_property(TARGET ${target} PROPERTY TAVMOOR_RESOURCE_SCRIPT ON)
endfunction()

# Stops the configuration when a target of `directory` or below links a
# resource script without tavmoor_link_resource_script.
function(tavmoor_check_resource_scripts directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_property(sources TARGET ${target} PROPERTY SOURCES)
    get_property(treated TARGET ${target} PROPERTY TAVMOOR_RESOURCE_SCRIPT)
    if(sources MATCHES "\\.rc(;|$)" AND NOT treated)
      message(FATAL_ERROR "${target} links a resource script without tavmoor_link_resource_script()")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tavmoor_check_resource_scripts(${subdirectory})
  endforeach()
endfunction()
