/*
 * Turns the flat list of menu item layouts into Win32 menus. buildPopupMenu takes its entries from
 * popupEntries and appends separators and string items, each keyed by the entry's command id.
 * buildMenuBar builds one such popup for each visible top-level item and hands it over to the bar.
 */
#include "toolkit/win32/menus.h"

#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "toolkit/tray/popup_menu.h"

namespace tavmoor::toolkit::win32 {

UniqueMenu buildPopupMenu(std::span<const MenuItemLayout> menu, std::size_t topIndex, const std::vector<bool>& checks) {
    UniqueMenu popup(CreatePopupMenu());
    if (!popup) {
        base::traceLastError("CreatePopupMenu", "tray menu");
    }
    for (const PopupEntry& entry : popupEntries(menu, topIndex, checks)) {
        if (entry.separator) {
            AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (entry.checked ? MF_CHECKED : 0u) | (entry.greyed ? MF_GRAYED : 0u);
        // Captions are converted to UTF-16 through toWide; the command id is what WM_COMMAND later
        // reports for the item.
        AppendMenuW(popup.get(), flags, static_cast<UINT_PTR>(entry.commandId), base::toWide(entry.caption).c_str());
    }
    return popup;
}

UniqueMenu buildMenuBar(std::span<const MenuItemLayout> menu, const std::vector<bool>& checks) {
    UniqueMenu bar;
    for (std::size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].level != 0 || !menu[i].visible) {
            continue;
        }
        // The bar is made only on the first visible top-level item, so a menu with none yields an
        // empty UniqueMenu and the window gets no bar.
        if (!bar) {
            bar.reset(CreateMenu());
        }
        UniqueMenu popup = buildPopupMenu(menu, i, checks);
        // The bar owns the popup from here on.
        AppendMenuW(bar.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup.release()),
                    base::toWide(menu[i].caption).c_str());
    }
    return bar;
}

} // namespace tavmoor::toolkit::win32
