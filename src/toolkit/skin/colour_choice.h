// Which colour each painted element takes. With high contrast off, the
// layout's colours and the skin's, as designed; with it on, only the colours
// of the user's contrast theme (its system colours), whatever the layout says,
// so every text keeps the contrast the user chose against its background.
#pragma once

#include "toolkit/layout.h"

#include <optional>
#include <variant>

namespace tavmoor::toolkit {

// The system colours a painted element can take (COLOR_* on Windows).
enum class SystemColour { window, windowText, buttonFace, buttonText, highlight, grayText, buttonShadow };

// A colour taken a step darker or lighter (a pressed frame, a push button
// under the mouse).
enum class Shade { none, darker, lighter };

struct Colour {
    std::variant<Rgb, SystemColour> base;
    Shade shade = Shade::none;
    friend bool operator==(const Colour&, const Colour&) = default;
};

enum class Painted {
    labelText, // the toolkit's own labels
    labelBackground,
    editText, // edit boxes
    editBackground,
    controlText, // check boxes, group boxes, push buttons (their parent's colours)
    controlBackground,
    frame,         // the control skin's frame of a control
    pressedFrame,  // ... of a pressed button or box
    disabledFrame, // ... of a disabled edit field
    hotFace,       // a push button under the mouse
};

// `chosen` is the layout's colour for the element (its text or background
// colour) or the skin's frame colour; nothing: the element's default.
Colour colourOf(Painted element, std::optional<Rgb> chosen, bool highContrast);

} // namespace tavmoor::toolkit
