/*
 * Looks up seven COM, automation and accessibility functions by name in three system DLLs and
 * hands out one shared table of them, or null when any one is missing. The lookup runs on the
 * first call only, and its outcome, good or bad, is kept for every later caller.
 */
#include "toolkit/screen_reader/win32/accessibility_calls.h"

#include "base/win32/system_library.h"

#include <optional>

namespace tavmoor::toolkit::win32 {
namespace {

// Stores the looked-up pointer, possibly null, into the table member and reports whether it was
// found; the && chain in loadCalls stops at the first miss.
template <typename Function>
bool lookUp(HMODULE library, const char* name, Function& function) {
    function = base::libraryFunction<Function>(library, name);
    return function != nullptr;
}

std::optional<AccessibilityCalls> loadCalls() {
    const HMODULE ole32 = base::loadSystemLibrary(L"ole32.dll");
    const HMODULE oleaut32 = base::loadSystemLibrary(L"oleaut32.dll");
    const HMODULE oleacc = base::loadSystemLibrary(L"oleacc.dll");
    AccessibilityCalls calls{};
    const bool found = lookUp(ole32, "CoInitializeEx", calls.coInitializeEx) &&
                       lookUp(ole32, "CoUninitialize", calls.coUninitialize) &&
                       lookUp(ole32, "CoCreateInstance", calls.coCreateInstance) &&
                       lookUp(oleaut32, "SysAllocStringLen", calls.sysAllocStringLen) &&
                       lookUp(oleaut32, "SysFreeString", calls.sysFreeString) &&
                       lookUp(oleacc, "CreateStdAccessibleObject", calls.createStdAccessibleObject) &&
                       lookUp(oleacc, "LresultFromObject", calls.lresultFromObject);
    // One missing function drops the whole table, so a caller never sees a partly filled one.
    if (!found) {
        return std::nullopt;
    }
    return calls;
}

} // namespace

const AccessibilityCalls* accessibilityCalls() {
    // A function-local static: initialised once, even if callers race, and a failed load is never
    // retried.
    static const std::optional<AccessibilityCalls> calls = loadCalls();
    return calls ? &*calls : nullptr;
}

} // namespace tavmoor::toolkit::win32
