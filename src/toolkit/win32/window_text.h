// Window texts, wide.
#pragma once

#include <windows.h>

#include <string>

namespace tavmoor::toolkit::win32 {

// The window text of a window, wide.
std::wstring windowText(HWND window);

} // namespace tavmoor::toolkit::win32
