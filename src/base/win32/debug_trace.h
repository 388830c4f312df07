// Traces for whoever debugs the program. The program stays silent to the
// user where it is silent, but a failed system call whose failure changes
// what the program does leaves one line in the debugger's output
// (OutputDebugStringW, which DebugView shows too, and Wine with
// WINEDEBUG=+debugstr): the call as Windows names it, its error code and
// where it was made.
#pragma once

#include <string_view>

namespace tavmoor::base {

// Writes the trace line of a failed call.
void traceFailure(std::string_view call, unsigned long error, std::string_view where);
// The same with the calling thread's last error, read first.
void traceLastError(std::string_view call, std::string_view where);

} // namespace tavmoor::base
