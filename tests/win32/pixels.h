// Pixels read back from the screen, for tests of what the toolkit paints.
#pragma once

#include <windows.h>

namespace tavmoor::toolkit::win32::testing_support {

// A pixel relative to the whole window (frame included).
inline COLORREF windowPixel(HWND window, int x, int y) {
    const HDC dc = GetWindowDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

// A pixel relative to the window's client area.
inline COLORREF clientPixel(HWND window, int x, int y) {
    const HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

inline int halfHeight(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return (area.bottom - area.top) / 2;
}

// The outermost pixel at the middle of the left edge: a control's frame.
inline COLORREF leftFramePixel(HWND window) { return windowPixel(window, 0, halfHeight(window)); }

} // namespace tavmoor::toolkit::win32::testing_support
