/*
 * Sends the formatted line of a failed call to the debugger's output with OutputDebugStringW.
 */
#include "base/win32/debug_trace.h"

#include "base/trace_line.h"

#include <windows.h>

namespace tavmoor::base {

void traceFailure(std::string_view call, unsigned long error, std::string_view where) {
    OutputDebugStringW(traceLine(call, error, where).c_str());
}

void traceLastError(std::string_view call, std::string_view where) {
    // Read before the line is built, so nothing run in between can replace the error.
    const DWORD error = GetLastError();
    traceFailure(call, error, where);
}

} // namespace tavmoor::base
