# The program's resource script, src/layouts/tavmoor.rc: the DEFAULT_ICON
# group and the manifest. Every target that links it does so through
# tavmoor_link_resource_script, so each gets the same treatment.

# Links tavmoor.rc into `target`. The script carries the manifest, so the
# Visual Studio linker must not make one of its own: two manifests collide.
function(tavmoor_link_resource_script target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/layouts/tavmoor.rc)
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
