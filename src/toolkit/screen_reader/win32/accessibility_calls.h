// The calls of COM and of the accessibility DLL that screen reader support
// needs. The program does not import them: few users run a screen reader, and
// oleacc.dll is not among the DLLs Windows always takes from its own folder,
// so an import would load whatever file of that name lies beside the
// executable. They are loaded from the system folder the first time a screen
// reader asks or something is announced, and stay loaded.
#pragma once

#include <windows.h>

#include <oleacc.h>

namespace tavmoor::toolkit::win32 {

struct AccessibilityCalls {
    // ole32.dll
    decltype(&::CoInitializeEx) coInitializeEx;
    decltype(&::CoUninitialize) coUninitialize;
    decltype(&::CoCreateInstance) coCreateInstance;
    // oleaut32.dll
    decltype(&::SysAllocStringLen) sysAllocStringLen;
    decltype(&::SysFreeString) sysFreeString;
    // oleacc.dll
    decltype(&::CreateStdAccessibleObject) createStdAccessibleObject;
    decltype(&::LresultFromObject) lresultFromObject;
};

// The calls, looked up on the first ask; null for good (and a trace, once)
// where a DLL or a function cannot be had: the program then works on without
// telling screen readers more than the system does.
const AccessibilityCalls* accessibilityCalls();

} // namespace tavmoor::toolkit::win32
