# Every Win32 call whose failure changes what the program does leaves a
# trace, in one form: checked where it is made, and on failure reported with
# base::traceLastError(call, where) or base::traceFailure(call, error, where),
# the call named as Windows names it. The calls are listed below; in every
# file under src/, each one is named in at least as many traces as it is
# made. Only debug_trace.cpp writes to the debugger.
#   cmake -DSOURCE_DIR=<src> -P trace_rule_test.cmake
cmake_policy(SET CMP0057 NEW)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/source_files.cmake)

set(traced_calls
  # windows and their parts: without them nothing shows, or a part is missing
  RegisterClassExW CreateWindowExW SetTimer LoadImageW CreatePopupMenu TrackPopupMenu
  # the tray icon, and whether it must let messages through from below
  Shell_NotifyIconW OpenProcessToken
  # the settings folder and files
  SetCurrentDirectoryW CreateFileW ReadFile WriteFile FlushFileBuffers MoveFileExW
  # one running copy
  CreateMutexW
  # power requests and the privilege they need
  LookupPrivilegeValueW AdjustTokenPrivileges ExitWindowsEx SetSystemPowerState
  # the autostart value
  RegOpenKeyExW RegCreateKeyW RegSetValueExW RegDeleteValueW RegDeleteKeyW
  # DLLs from the system folder only, and what screen readers are told
  SetDefaultDllDirectories LoadLibraryExW GetProcAddress CoInitializeEx CoCreateInstance)

tavmoor_source_files(sources ${SOURCE_DIR})
set(failures 0)
foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  foreach(call IN LISTS traced_calls)
    set(made 0)
    set(traced 0)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*//")
        continue()
      endif()
      if(line MATCHES "(^|[^A-Za-z0-9_:.>])${call}\\(")
        math(EXPR made "${made} + 1")
      endif()
      if(line MATCHES "\"${call}[\" ]")
        math(EXPR traced "${traced} + 1")
      endif()
    endforeach()
    if(made GREATER traced)
      message(SEVERE_WARNING "${source}: ${call} is made ${made} time(s) but traced ${traced}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  if(NOT source STREQUAL "base/win32/debug_trace.cpp")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*//")
        continue()
      endif()
      if(line MATCHES "OutputDebugString")
        message(SEVERE_WARNING "${source} writes to the debugger itself: ${line}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed call(s) would leave no trace")
endif()
message(STATUS "every listed call leaves a trace when it fails")
