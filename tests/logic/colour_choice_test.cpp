// Which colour each painted element takes, with high contrast off (the
// layout's and the skin's colours, as designed) and on (the theme's system
// colours only).
#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"
#include "toolkit/skin/colour_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace tavmoor::toolkit {

// Lets gtest print a Colour in a failed EXPECT_EQ. An RGB base prints its three components
// converted to int, so they show as numbers, and a system colour prints as its enum's integer.
// Either form is followed by the shade's integer.
void PrintTo(const Colour& colour, std::ostream* out) {
    // get_if tests whether base holds an Rgb; otherwise std::get takes the SystemColour, so base
    // is expected to hold one of exactly these two.
    if (const auto* rgb = std::get_if<Rgb>(&colour.base)) {
        *out << "RGB(" << int{rgb->red} << ", " << int{rgb->green} << ", " << int{rgb->blue} << ")";
    } else {
        *out << "system colour " << static_cast<int>(std::get<SystemColour>(colour.base));
    }
    *out << " shade " << static_cast<int>(colour.shade);
}

namespace {

// kLavender is the value the frame rows pass in as the chosen colour.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kLavender{198, 197, 215};

// Builders for expected results; the shade defaults to none, so only the shaded rows name one.
Colour fixed(Rgb rgb, Shade shade = Shade::none) { return {rgb, shade}; }
Colour system(SystemColour colour, Shade shade = Shade::none) { return {colour, shade}; }

// One row of the table: the element painted, the colour the layout names for it (nullopt when it
// names none) and the two results expected.
struct Case {
    const char* what;
    Painted element;
    std::optional<Rgb> chosen;
    Colour off; // high contrast off
    Colour on;  // high contrast on
};

TEST(ColourChoice, OffTheDesignedColoursOnTheThemesSystemColours) {
    using enum SystemColour;
    // With high contrast off, a chosen colour wins for text and own backgrounds. Without one, text
    // falls back to black, an edit background to white, and label and control backgrounds to
    // buttonFace. The frames differ: a pressed frame darkens the chosen colour, and a disabled
    // frame ignores it for buttonShadow. With high contrast on, every row ignores chosen.
    const Case table[] = {
        {"the blue clock label", Painted::labelText, kBlue, fixed(kBlue), system(buttonText)},
        {"a label without a colour", Painted::labelText, std::nullopt, fixed(kBlack), system(buttonText)},
        {"a label's own background", Painted::labelBackground, kWhite, fixed(kWhite), system(buttonFace)},
        {"a label's default background", Painted::labelBackground, std::nullopt, system(buttonFace),
         system(buttonFace)},
        {"the red hour field", Painted::editText, kRed, fixed(kRed), system(windowText)},
        {"an edit field without a colour", Painted::editText, std::nullopt, fixed(kBlack), system(windowText)},
        {"an edit field's default background", Painted::editBackground, std::nullopt, fixed(kWhite), system(window)},
        {"an edit field's own background", Painted::editBackground, kBlue, fixed(kBlue), system(window)},
        {"a check box's text", Painted::controlText, std::nullopt, fixed(kBlack), system(buttonText)},
        {"a coloured check box's text", Painted::controlText, kRed, fixed(kRed), system(buttonText)},
        {"a group box's background", Painted::controlBackground, std::nullopt, system(buttonFace), system(buttonFace)},
        {"a control's own background", Painted::controlBackground, kRed, fixed(kRed), system(buttonFace)},
        {"the skin's light frame", Painted::frame, kLavender, fixed(kLavender), system(buttonText)},
        {"a pressed frame", Painted::pressedFrame, kLavender, fixed(kLavender, Shade::darker), system(highlight)},
        {"a disabled field's frame", Painted::disabledFrame, kLavender, system(buttonShadow), system(grayText)},
        {"a push button under the mouse", Painted::hotFace, std::nullopt, system(buttonFace, Shade::lighter),
         system(buttonFace)},
    };
    // Each row is checked twice with the same element and chosen colour; only the high-contrast
    // flag differs.
    for (const Case& c : table) {
        EXPECT_EQ(colourOf(c.element, c.chosen, false), c.off) << c.what << ", high contrast off";
        EXPECT_EQ(colourOf(c.element, c.chosen, true), c.on) << c.what << ", high contrast on";
    }
}

// With high contrast on, no colour the layouts name reaches the screen: every
// element of both windows takes a system colour, unshaded.
TEST(ColourChoice, HighContrastLeavesNoLayoutColourOnAnyElement) {
    for (const WindowLayout* layout : {&layouts::mainWindow(), &layouts::reminderWindow()}) {
        for (const ControlLayout& control : layout->controls) {
            for (const auto& chosen : {control.textColour, control.backgroundColour}) {
                // Walks every Painted value by integer, which assumes the enum runs contiguously
                // from 0 with hotFace last; a value added after hotFace would go unchecked.
                for (int element = 0; element <= static_cast<int>(Painted::hotFace); ++element) {
                    const Colour colour = colourOf(static_cast<Painted>(element), chosen, true);
                    // The element is printed as its number, so a failure names which Painted value
                    // let a layout colour or a shade through.
                    EXPECT_TRUE(std::holds_alternative<SystemColour>(colour.base)) << "element " << element;
                    EXPECT_EQ(colour.shade, Shade::none) << "element " << element;
                }
            }
        }
    }
}

} // namespace
} // namespace tavmoor::toolkit
