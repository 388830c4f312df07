#include "toolkit/tray/win32/tray_menu.h"

#include "base/win32/debug_trace.h"
#include "toolkit/win32/menus.h"

namespace tavmoor::toolkit::win32 {
namespace {

// The menu opens with its right edge and its top 5 pixels left of and above the cursor.
constexpr int kCursorGap = 5;

} // namespace

void popUpAtTray(HWND owner, std::span<const MenuItemLayout> menu, std::size_t topIndex,
                 const std::vector<bool>& checks) {
    const UniqueMenu popup = buildPopupMenu(menu, topIndex, checks);
    POINT cursor{};
    GetCursorPos(&cursor);
    // The owner must be foreground, or the menu stays open when the user
    // clicks elsewhere.
    SetForegroundWindow(owner);
    if (!TrackPopupMenu(popup.get(), TPM_RIGHTALIGN, cursor.x - kCursorGap, cursor.y - kCursorGap, 0, owner, nullptr)) {
        base::traceLastError("TrackPopupMenu", "tray menu");
    }
    // Makes the owner's thread notice the menu has gone, so the next opening
    // works at once.
    PostMessageW(owner, WM_NULL, 0, 0);
}

} // namespace tavmoor::toolkit::win32
