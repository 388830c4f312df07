// The executable's own full path.
#pragma once

#include <string>

namespace tavmoor::base {

// GetModuleFileNameW for the executable, however long the path; empty on failure.
std::wstring modulePath();

} // namespace tavmoor::base
