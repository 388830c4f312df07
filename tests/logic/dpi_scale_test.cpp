// Layout figures at other display scales.
#include "toolkit/dpi_scale.h"

#include <gtest/gtest.h>

namespace tavmoor::toolkit {
namespace {

TEST(DpiScale, LengthsScaleAndRoundAsMulDivDoes) {
    struct Case {
        int length;
        int dpi;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {197, 96, 197}, {-12, 96, -12}, {0, 144, 0},
        {48, 120, 60},  {20, 120, 25},  {2, 120, 3},    // 2.5 rounds up
        {1, 120, 1},    {-2, 120, -3},  {-12, 120, -15}, // halves away from zero
        {-12, 144, -18}, {1, 144, 2},   {-1, 144, -2},   {75, 144, 113}, // 112.5
        {176, 192, 352}, {-12, 192, -24}, {13, 168, 23}, // 22.75
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(scaled(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi;
    }
}

TEST(DpiScale, OnePixelLinesStayThinUpToOneHundredAndFiftyPercentThenScaleRounded) {
    // clang-format off
    const std::pair<int, int> cases[] = {
        {72, 1}, {96, 1}, {120, 1}, {144, 1}, // up to 150 %
        {145, 2}, {168, 2},                   // 151 % and 175 % round up
        {192, 2}, {216, 2}, {240, 3},         // 225 % rounds down, 250 % up
        {288, 3},
    };
    // clang-format on
    for (const auto& [dpi, width] : cases) {
        EXPECT_EQ(lineWidth(dpi), width) << dpi;
    }
}

TEST(DpiScale, TheOuterSizeKeepsTheClientAreaInTheSystemsFrameAtThatScale) {
    // A caption of 19 + 2 x 3 frame at 96; 27 + 2 x 4 at 144.
    const Size frame96{6, 25};
    EXPECT_EQ(outerSizeAt({197, 181}, frame96, frame96, 96), (Size{197, 181})) << "100 % is the layout itself";
    EXPECT_EQ(outerSizeAt({175, 108}, frame96, frame96, 96), (Size{175, 108}));
    EXPECT_EQ(outerSizeAt({197, 181}, frame96, {8, 35}, 144), (Size{287 + 8, 234 + 35})) << "286.5 rounds up";
    EXPECT_EQ(outerSizeAt({175, 108}, frame96, {10, 45}, 192), (Size{338 + 10, 166 + 45}));
}

} // namespace
} // namespace tavmoor::toolkit
