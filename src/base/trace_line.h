// The line a failed system call leaves for whoever debugs the program: the
// call, its error code and where it was made. Written by debug_trace.h on
// Windows; plain text here, so its form can be checked anywhere.
#pragma once

#include <string>
#include <string_view>

namespace tavmoor::base {

// "ExitWindowsEx failed with error 1314 (power request)\n"
std::wstring traceLine(std::string_view call, unsigned long error, std::string_view where);

} // namespace tavmoor::base
