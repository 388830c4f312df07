// The colours the toolkit paints with, as Windows colours: the layout's and
// the skin's, or the high-contrast theme's system colours when the user has
// one on (colour_choice.h decides which).
#pragma once

#include "toolkit/layout.h"
#include "toolkit/skin/colour_choice.h"

#include <windows.h>

#include <optional>

namespace tavmoor::toolkit::win32 {

inline COLORREF toColorRef(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

// Whether a high-contrast theme is on (SPI_GETHIGHCONTRAST), read each time:
// the user may switch it while the program runs.
bool highContrastOn();

// Where the system cannot switch high contrast (Wine), tools and tests decide
// it instead; nothing: the system decides again.
void overrideHighContrast(std::optional<bool> on);

// The colour of the element now: the layout's or skin's colour `chosen`, or
// the theme's.
COLORREF colourFor(Painted element, std::optional<Rgb> chosen = std::nullopt);

} // namespace tavmoor::toolkit::win32
