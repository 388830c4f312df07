/*
 * Makes the tray's plain decisions. It cuts a GBK tooltip to the shell's byte limit without
 * splitting a character, maps the mouse message in a tray callback to its event code, and picks
 * the image of an .ico file that becomes the icon, taking its size from the image's own bitmap
 * header.
 */
#include "toolkit/tray/tray.h"

namespace tavmoor::toolkit {
namespace {

bool isGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

} // namespace

std::string trayTooltip(std::string_view gbk) {
    if (gbk.size() <= kTrayTooltipBytes) {
        return std::string{gbk};
    }
    // Walk the characters: a lead byte takes the byte after it along.
    std::size_t kept = 0;
    while (kept < kTrayTooltipBytes) {
        const std::size_t width = isGbkLeadByte(static_cast<unsigned char>(gbk[kept])) ? 2 : 1;
        // A lead byte at the last place would need a 63rd byte. With 61 single bytes followed by a
        // lead byte, kept is 61, the width is 2, and 63 > 62, so the cut keeps 61 bytes.
        if (kept + width > kTrayTooltipBytes) {
            break;
        }
        kept += width;
    }
    return std::string{gbk.substr(0, kept)};
}

std::optional<TrayEvent> trayEventCode(std::uintptr_t mouseMessage) {
    switch (mouseMessage) {
    case 0x0202: // WM_LBUTTONUP
        return TrayEvent::leftButton;
    case 0x0203: // WM_LBUTTONDBLCLK
        return TrayEvent::leftDoubleClick;
    case 0x0205: // WM_RBUTTONUP
    case 0x007B: // WM_CONTEXTMENU
        return TrayEvent::rightButton;
    default: return std::nullopt;
    }
}

std::optional<TrayImage> trayImage(std::span<const std::uint8_t> file, int wantedWidth) {
    const auto images = parseIco(file);
    const IcoImage* chosen = chooseTrayImage(images, wantedWidth);
    if (chosen == nullptr) {
        return std::nullopt;
    }
    // The size starts at 0 and the bit count at the directory's value. Both hold when dibSize
    // finds no header.
    TrayImage image{chosen->data, 0, 0, chosen->bitCount};
    if (const auto header = dibSize(chosen->data)) {
        image.width = header->width;
        image.height = header->height;
        image.bitCount = header->bitCount;
    }
    return image;
}

} // namespace tavmoor::toolkit
