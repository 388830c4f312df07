// The items of a pop-up menu built from a top-level menu item of a layout:
// what each becomes, with its command identifier. Built afresh at every
// opening, so check marks follow the items' checked property.
#pragma once

#include "toolkit/layout.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace tavmoor::toolkit {

struct PopupEntry {
    bool separator = false;
    std::string_view caption; // GBK; empty for a separator
    int commandId = 0;        // 0 for a separator
    bool checked = false;
    bool greyed = false;
    friend bool operator==(const PopupEntry&, const PopupEntry&) = default;
};

// The children of the top-level item at `topIndex`, in layout order: "-"
// becomes a separator; any other item a text item with a check mark when
// checked, greyed when disabled, and left out when not visible. `checks`
// holds the checked property of every menu item of the window, by index.
std::vector<PopupEntry> popupEntries(std::span<const MenuItemLayout> menu, std::size_t topIndex,
                                     const std::vector<bool>& checks);

} // namespace tavmoor::toolkit
