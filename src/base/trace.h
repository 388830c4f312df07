// Traces for whoever debugs the program. The program stays silent to the
// user where it is silent, but a failed system call leaves one line in the
// debugger's output (OutputDebugStringW, which DebugView shows too): the
// call, its error code and where it was made.
#pragma once

#include <string>
#include <string_view>

namespace tavmoor::base {

// "ExitWindowsEx failed with error 1314 (power request)\n"
std::wstring traceLine(std::string_view call, unsigned long error, std::string_view where);

#ifdef _WIN32
// Writes the trace line of a failed call.
void traceFailure(std::string_view call, unsigned long error, std::string_view where);
// The same with the calling thread's last error, read first.
void traceLastError(std::string_view call, std::string_view where);
#endif

} // namespace tavmoor::base
