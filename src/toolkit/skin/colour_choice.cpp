/*
 * Maps each painted element to a colour. With high contrast on, each element takes a fixed system
 * colour of the theme and the chosen colour is ignored; otherwise it takes the chosen colour where
 * it accepts one, else a default of black, white or a system colour, with pressed frames darkened
 * and hovered faces lightened.
 */
#include "toolkit/skin/colour_choice.h"

namespace tavmoor::toolkit {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// The contrast theme's pairs: text on window, button text on button face.
Colour themeColourOf(Painted element) {
    switch (element) {
    case Painted::editText: return {SystemColour::windowText};
    case Painted::editBackground: return {SystemColour::window};
    case Painted::labelText:
    case Painted::controlText:
    case Painted::frame: return {SystemColour::buttonText};
    case Painted::labelBackground:
    case Painted::controlBackground:
    case Painted::hotFace: return {SystemColour::buttonFace};
    case Painted::pressedFrame: return {SystemColour::highlight};
    case Painted::disabledFrame: return {SystemColour::grayText};
    }
    // Reached only for a value outside the enumeration, since every enumerator returns above.
    return {SystemColour::buttonText};
}

Colour designedColourOf(Painted element, std::optional<Rgb> chosen) {
    // The layout's or skin's colour when one was given, else the element's default.
    const auto chosenOr = [&chosen](Colour fallback) { return chosen ? Colour{*chosen} : fallback; };
    switch (element) {
    case Painted::labelText:
    case Painted::editText:
    case Painted::controlText: return chosenOr({kBlack});
    case Painted::labelBackground:
    case Painted::controlBackground: return chosenOr({SystemColour::buttonFace});
    case Painted::editBackground: return chosenOr({kWhite});
    case Painted::frame: return chosenOr({SystemColour::buttonShadow});
    // Only the base is taken from chosenOr, then always darkened: chosen {10, 20, 30} gives that
    // colour with Shade::darker; nothing gives the button shadow, darker.
    case Painted::pressedFrame: return {chosenOr({SystemColour::buttonShadow}).base, Shade::darker};
    // These two take no chosen colour.
    case Painted::disabledFrame: return {SystemColour::buttonShadow};
    case Painted::hotFace: return {SystemColour::buttonFace, Shade::lighter};
    }
    return chosenOr({kBlack});
}

} // namespace

Colour colourOf(Painted element, std::optional<Rgb> chosen, bool highContrast) {
    return highContrast ? themeColourOf(element) : designedColourOf(element, chosen);
}

} // namespace tavmoor::toolkit
