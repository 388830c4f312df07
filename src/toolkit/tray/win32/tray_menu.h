// The pop-up menu at the tray icon.
#pragma once

#include "toolkit/layout.h"

#include <windows.h>

#include <cstddef>
#include <span>
#include <vector>

namespace tavmoor::toolkit::win32 {

// Builds a pop-up menu from the items under the top-level item at `topIndex`
// and tracks it at the cursor, owned by `owner`; returns when it has closed.
// A chosen item reaches `owner` as a posted WM_COMMAND.
void popUpAtTray(HWND owner, std::span<const MenuItemLayout> menu, std::size_t topIndex,
                 const std::vector<bool>& checks);

} // namespace tavmoor::toolkit::win32
