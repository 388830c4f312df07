# The executable imports only DLLs that Windows 10 and 11 load from their
# KnownDLLs list (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs),
# which always come from the system folder. Any other import is looked for in
# the executable's own folder first, so a file of that name left beside
# Tavmoor.exe would run inside it.
#   cmake -DEXE=<Tavmoor.exe> -DOBJDUMP=<objdump for PE> -P known_dlls_test.cmake
cmake_policy(SET CMP0057 NEW)
foreach(variable EXE OBJDUMP)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not given")
  endif()
endforeach()

# The list as Windows 10 (1607 and later) and 11 carry it on x64.
set(known_dlls
  advapi32.dll clbcatq.dll combase.dll comdlg32.dll coml2.dll difxapi.dll gdi32.dll gdiplus.dll
  imagehlp.dll imm32.dll kernel32.dll msctf.dll msvcrt.dll normaliz.dll nsi.dll ole32.dll oleaut32.dll
  psapi.dll rpcrt4.dll sechost.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll user32.dll
  wldap32.dll ws2_32.dll)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed (${result}): ${errors}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" names "${headers}")
if(NOT names)
  message(FATAL_ERROR "no import found in ${EXE}: the reading of objdump's output is broken")
endif()

set(unknown "")
set(imported "")
foreach(line IN LISTS names)
  string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  list(APPEND imported ${dll})
  if(NOT dll IN_LIST known_dlls)
    list(APPEND unknown ${dll})
  endif()
endforeach()
if(unknown)
  message(FATAL_ERROR "${EXE} imports DLLs outside Windows' KnownDLLs, which load from its own folder first: ${unknown}")
endif()
message(STATUS "every import of ${EXE} is a known DLL: ${imported}")
