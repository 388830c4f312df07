/*
 * Turns a colour choice into a Windows COLORREF. An RGB value is converted directly, a system
 * colour is read with GetSysColor on each call, and a shade then scales every channel. Whether
 * high contrast is on comes from the system unless a process-wide override has been set.
 */
#include "toolkit/skin/win32/colours.h"

namespace tavmoor::toolkit::win32 {
namespace {

// One value for the whole process, empty until overrideHighContrast sets it.
std::optional<bool>& highContrastOverride() {
    static std::optional<bool> on;
    return on;
}

COLORREF darker(COLORREF colour) {
    // Each channel to three quarters, rounded down: 200 becomes 150 and 1 becomes 0.
    return RGB(GetRValue(colour) * 3 / 4, GetGValue(colour) * 3 / 4, GetBValue(colour) * 3 / 4);
}

COLORREF lighter(COLORREF colour) {
    // Moves each channel a third of the way to 255, rounded down: 0 becomes 85, 200 becomes 200 +
    // 55 / 3 = 218, and 255 stays.
    const auto lift = [](int channel) { return channel + (255 - channel) / 3; };
    return RGB(lift(GetRValue(colour)), lift(GetGValue(colour)), lift(GetBValue(colour)));
}

int systemColourIndex(SystemColour colour) {
    switch (colour) {
    case SystemColour::window: return COLOR_WINDOW;
    case SystemColour::windowText: return COLOR_WINDOWTEXT;
    case SystemColour::buttonFace: return COLOR_BTNFACE;
    case SystemColour::buttonText: return COLOR_BTNTEXT;
    case SystemColour::highlight: return COLOR_HIGHLIGHT;
    case SystemColour::grayText: return COLOR_GRAYTEXT;
    case SystemColour::buttonShadow: return COLOR_BTNSHADOW;
    }
    // Reached only for a value outside the enumeration.
    return COLOR_WINDOWTEXT;
}

COLORREF resolve(const Colour& colour) {
    const COLORREF base = std::holds_alternative<Rgb>(colour.base)
                              ? toColorRef(std::get<Rgb>(colour.base))
                              : GetSysColor(systemColourIndex(std::get<SystemColour>(colour.base)));
    switch (colour.shade) {
    case Shade::darker: return darker(base);
    case Shade::lighter: return lighter(base);
    case Shade::none: break;
    }
    return base;
}

} // namespace

bool highContrastOn() {
    if (const auto decided = highContrastOverride()) {
        return *decided;
    }
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    // A failed query counts as off, as a clear flag does.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void overrideHighContrast(std::optional<bool> on) { highContrastOverride() = on; }

COLORREF colourFor(Painted element, std::optional<Rgb> chosen) {
    return resolve(colourOf(element, chosen, highContrastOn()));
}

} // namespace tavmoor::toolkit::win32
