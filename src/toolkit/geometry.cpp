/*
 * Turns layouts into window decisions without touching Windows: centring, tab order and moving
 * through it, identifier conversions and name lookups. tabOrder builds the index list that
 * nextInTabOrder walks. controlIndex and menuItemIndex undo controlId and menuCommandId, and
 * return nothing for identifiers that name no control or item.
 */
#include "toolkit/geometry.h"

#include <algorithm>

namespace tavmoor::toolkit {

Point centredPlace(int screenWidth, int screenHeight, int width, int height) {
    return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

std::vector<std::size_t> tabOrder(std::span<const ControlLayout> controls) {
    std::vector<std::size_t> order;
    // Walking backwards pushes the indices in reverse layout order, so the stable sort leaves ties
    // that way: three controls all at tab index 0 give 2, 1, 0.
    for (std::size_t i = controls.size(); i-- > 0;) {
        const auto& c = controls[i];
        if (c.tabStop && c.visible && !c.disabled) {
            order.push_back(i);
        }
    }
    // Stable: controls with equal tab index keep their reverse layout order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].tabIndex < controls[b].tabIndex; });
    return order;
}

std::optional<std::size_t> nextInTabOrder(std::span<const std::size_t> order, std::optional<std::size_t> current,
                                          int step) {
    if (order.empty()) {
        return std::nullopt;
    }
    const auto found = current ? std::find(order.begin(), order.end(), *current) : order.end();
    if (found == order.end()) {
        return step >= 0 ? order.front() : order.back();
    }
    const auto size = static_cast<std::ptrdiff_t>(order.size());
    const auto at = found - order.begin();
    // Adding the size keeps a negative remainder in range: with 3 entries, going back from
    // position 0 gives (-1 % 3 + 3) % 3 = 2, the last.
    const auto next = ((at + (step >= 0 ? 1 : -1)) % size + size) % size;
    return order[static_cast<std::size_t>(next)];
}

std::optional<std::size_t> controlIndex(int id, std::size_t controlCount) {
    if (id < 1 || static_cast<std::size_t>(id) > controlCount) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(id - 1);
}

std::optional<std::size_t> menuItemIndex(int commandId, std::size_t itemCount) {
    // The first test keeps the subtraction non-negative: with 3 items, 20002 gives index 2 and
    // 20003 gives nothing.
    if (commandId < kFirstMenuCommand || static_cast<std::size_t>(commandId - kFirstMenuCommand) >= itemCount) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(commandId - kFirstMenuCommand);
}

std::optional<std::size_t> findControl(std::span<const ControlLayout> controls, std::string_view name) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> findMenuItem(std::span<const MenuItemLayout> menu, std::string_view name) {
    for (std::size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].name == name && !name.empty()) {
            return i;
        }
    }
    return std::nullopt;
}

ExecutablePath splitExecutablePath(std::wstring_view fullPath) {
    const auto slash = fullPath.rfind(L'\\');
    // With no backslash, the whole path is the file name and the directory is empty.
    if (slash == std::wstring_view::npos) {
        return {std::wstring{}, std::wstring{fullPath}};
    }
    return {std::wstring{fullPath.substr(0, slash)}, std::wstring{fullPath.substr(slash + 1)}};
}

} // namespace tavmoor::toolkit
