// Layouts are drawn for 96 DPI (100 %). On a screen of another scale every
// place, size and font height is scaled, so the windows look the same, only
// sharper, instead of being stretched by the system.
#pragma once

namespace tavmoor::toolkit {

constexpr int kLayoutDpi = 96;

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

// A layout length at `dpi`, rounded to the nearest pixel with halves away
// from zero, as MulDiv(length, dpi, 96) rounds. Negative font heights too.
int scaled(int length, int dpi);

// The width of a line the layout draws one pixel wide: still one pixel up to
// 150 %, then scaled and rounded like any other length (2 at 175 % and 200 %).
int lineWidth(int dpi);

// A window's outer size at `dpi`: the client area that the layout's outer size
// leaves inside the frame at 96 DPI, scaled, inside the frame the system
// draws at `dpi`. `frameAt96` and `frameAtDpi` are the frame's own width and
// height (left plus right, caption plus top plus bottom).
Size outerSizeAt(Size layoutOuter, Size frameAt96, Size frameAtDpi, int dpi);

} // namespace tavmoor::toolkit
