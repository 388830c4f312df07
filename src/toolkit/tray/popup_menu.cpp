/*
 * Lists the children of one top-level menu item as pop-up entries: separators for "-", visible
 * items with their command identifiers, check marks and greyed state.
 */
#include "toolkit/tray/popup_menu.h"

#include "toolkit/geometry.h"

namespace tavmoor::toolkit {

std::vector<PopupEntry> popupEntries(std::span<const MenuItemLayout> menu, std::size_t topIndex,
                                     const std::vector<bool>& checks) {
    std::vector<PopupEntry> entries;
    // Children follow their top-level item until the next level-0 item. For topIndex 2 with levels
    // 1, 1, 0 at indices 3, 4, 5, only items 3 and 4 become entries.
    for (std::size_t i = topIndex + 1; i < menu.size() && menu[i].level > 0; ++i) {
        const MenuItemLayout& item = menu[i];
        if (item.caption == "-") {
            entries.push_back({.separator = true});
        } else if (item.visible) {
            entries.push_back({.caption = item.caption,
                               .commandId = menuCommandId(i),
                               .checked = i < checks.size() && checks[i],
                               .greyed = !item.enabled});
        }
    }
    return entries;
}

} // namespace tavmoor::toolkit
