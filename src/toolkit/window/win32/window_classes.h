// The window classes the toolkit registers: its windows, labels, timers and
// the owner of its message boxes.
#pragma once

#include <windows.h>

namespace tavmoor::toolkit::win32 {

// Registers the classes once per process.
void registerWindowClasses(HINSTANCE instance);

} // namespace tavmoor::toolkit::win32
