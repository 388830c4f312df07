# cmake -DBUILD_DIR=<a Ninja build> -DOBJECT=<the resource object> -DICON=<the icon> -P resource_inputs_test.cmake
# The resource compiler names no file the script reads, so the build must be
# told that the executable's resources are made from the program icon: else a
# changed icon never reaches an incremental build's executable.
execute_process(COMMAND ninja -C ${BUILD_DIR} -t query ${OBJECT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja could not say what ${OBJECT} is built from (${result}):\n${output}")
endif()
string(FIND "${output}" "${ICON}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${OBJECT} is not built again when ${ICON} changes; its inputs:\n${output}")
endif()
