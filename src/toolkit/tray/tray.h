// Plain decisions of the tray icon: the fixed values of the notification
// record, the tooltip's cut, the codes of the tray event and which image of
// an .ico file becomes the icon.
#pragma once

#include "toolkit/constants.h"
#include "toolkit/ico.h"
#include "toolkit/toolkit.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavmoor::toolkit {

// The messages a window that runs elevated lets through from lower integrity
// levels, which the system would otherwise drop: the shell's TaskbarCreated,
// and the tray callback that a second start of the program, run normally,
// posts to show the running copy's window.
constexpr std::array<unsigned, 2> messagesFromLowerLevels(unsigned taskbarCreated) {
    return {taskbarCreated, kTrayCallbackMessage};
}

// The tooltip field holds 64 bytes; the shell is given at most 62 of them.
constexpr std::size_t kTrayTooltipBytes = 62;

// The tooltip as the shell gets it: the first 62 bytes of the GBK text. When
// the cut falls inside a double-byte character, its lead byte is dropped too,
// so no stray half character is shown.
std::string trayTooltip(std::string_view gbk);

// The code of the tray event for the mouse message a tray callback carries
// in its lParam: left button up 1, left double-click 2, right button up and
// the context-menu request 3; none for anything else.
std::optional<TrayEvent> trayEventCode(std::uintptr_t mouseMessage);

// The image of an .ico file that a tray icon is made from when `wantedWidth`
// is wanted, with the size its own bitmap header gives (0 when it has no such
// header, which makes Windows use the image's own size).
struct TrayImage {
    std::span<const std::uint8_t> data;
    int width = 0;
    int height = 0;
    int bitCount = 0; // the header's, else the directory's
};
std::optional<TrayImage> trayImage(std::span<const std::uint8_t> file, int wantedWidth);

// The widths tried, in order, until one gives an icon.
constexpr int kTrayWidths[] = {16, 32};

} // namespace tavmoor::toolkit
