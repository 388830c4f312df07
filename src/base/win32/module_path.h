// The executable's own full path, and its folder named as a directory.
#pragma once

#include <string>

namespace tavmoor::base {

// GetModuleFileNameW for the executable, however long the path; empty on failure.
std::wstring modulePath();

// A folder as Windows names a directory: "C:" alone names the drive's
// current directory, not its root, so a drive root keeps its backslash
// ("C:\"); any other folder stays as it is.
std::wstring asDirectory(std::wstring folder);

} // namespace tavmoor::base
