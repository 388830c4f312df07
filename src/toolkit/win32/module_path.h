// The executable's own full path.
#pragma once

#include <string>

namespace tavmoor::toolkit::win32 {

// GetModuleFileNameW for the executable, however long the path; empty on failure.
std::wstring modulePath();

} // namespace tavmoor::toolkit::win32
