// The control skin: a flat drawing of the standard controls (push buttons,
// check boxes, radio buttons, group boxes, edit fields, drop-down combo boxes
// and up-down controls) of every window of the calling GUI thread, those that
// exist when it is switched on and those created later.
#pragma once

#include "toolkit/toolkit.h"

#include <cstdint>
#include <optional>

namespace tavmoor::toolkit::win32 {

// A scheme switches the skin on (or changes its colours); off, or any number
// outside the schemes, switches it off, and the controls get their normal
// drawing back.
// Present controls repaint. Returns false only when the skin could not be
// switched on (the thread's window-creation hook was refused).
bool setControlSkin(SkinScheme scheme);

// The frame colour of a scheme, as a COLORREF (0x00BBGGRR); nothing for a
// scheme that switches the skin off.
std::optional<std::uint32_t> controlSkinFrameColour(SkinScheme scheme);

} // namespace tavmoor::toolkit::win32
