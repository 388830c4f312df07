/*
 * Implements the drawing helpers the control skin paints with: solid fills and multi-ring frames,
 * rectangle and style queries, the parent's WM_CTLCOLOR* colours, and labels placed in an area by
 * the BUTTON alignment styles. Each fill or frame creates its own solid brush for the call.
 * drawLabel measures the text with DT_CALCRECT before drawing it and returns the box the text
 * occupies, which callers use to place a focus rectangle. labelStyleOf and drawFocus both read the
 * control's UI state, so mnemonic underlines and focus rectangles stay hidden until the keyboard
 * is used.
 */
#include "toolkit/skin/win32/skin_drawing.h"

#include "toolkit/win32/handle.h"

#include <algorithm>

namespace tavmoor::toolkit::win32::skin {
namespace {

// Maps a Place to its DT_ flag; the return after the switch covers any value outside the three
// enumerators.
UINT horizontalFormat(Place place) {
    switch (place) {
    case Place::start: return DT_LEFT;
    case Place::centre: return DT_CENTER;
    case Place::end: return DT_RIGHT;
    }
    return DT_LEFT;
}

} // namespace

// ------------------------------------------------------ areas and colours --

void fill(HDC dc, RECT area, COLORREF colour) {
    const UniqueBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.get());
}

void frame(HDC dc, RECT area, COLORREF colour, int width) {
    const UniqueBrush brush(CreateSolidBrush(colour));
    // Ring n is the area shrunk by n, so width 2 on (0,0,10,10) frames (0,0,10,10) and then
    // (1,1,9,9).
    for (int ring = 0; ring < width; ++ring) {
        const RECT line = inset(area, ring);
        FrameRect(dc, &line, brush.get());
    }
}

RECT inset(RECT area, int by) {
    // Negative amounts shrink every side: inset((0,0,20,10), 3) gives (3,3,17,7); a large amount
    // can leave left past right.
    InflateRect(&area, -by, -by);
    return area;
}

RECT clientRect(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    return area;
}

DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

HBRUSH askParentForColours(HWND control, HDC dc, UINT message) {
    const HWND parent = GetParent(control);
    const auto dcParameter = reinterpret_cast<WPARAM>(dc);
    const auto controlParameter = reinterpret_cast<LPARAM>(control);
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, message, dcParameter, controlParameter));
    }
    // A zero brush means the parent did not handle the message, so the default window procedure
    // supplies the standard colours; with no parent the control itself is passed.
    if (!brush) {
        brush = reinterpret_cast<HBRUSH>(
            DefWindowProcW(parent ? parent : control, message, dcParameter, controlParameter));
    }
    return brush;
}

// ----------------------------------------------------------------- text --

Alignment alignmentOf(DWORD style, Alignment fallback) {
    Alignment alignment = fallback;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so this mask isolates both bits; zero means the
    // style leaves the alignment open and the fallback stays.
    switch (style & BS_CENTER) {
    case BS_LEFT: alignment.horizontal = Place::start; break;
    case BS_RIGHT: alignment.horizontal = Place::end; break;
    case BS_CENTER: alignment.horizontal = Place::centre; break;
    default: break;
    }
    // BS_VCENTER likewise combines BS_TOP and BS_BOTTOM.
    switch (style & BS_VCENTER) {
    case BS_TOP: alignment.vertical = Place::start; break;
    case BS_BOTTOM: alignment.vertical = Place::end; break;
    case BS_VCENTER: alignment.vertical = Place::centre; break;
    default: break;
    }
    return alignment;
}

LONG placeWithin(LONG begin, LONG end, LONG length, Place place) {
    switch (place) {
    case Place::start: return begin;
    // Example: begin 0, end 100, length 30 gives 35; a run longer than the span starts before
    // begin.
    case Place::centre: return begin + (end - begin - length) / 2;
    case Place::end: return end - length;
    }
    return begin;
}

LRESULT uiStateOf(HWND control) { return SendMessageW(control, WM_QUERYUISTATE, 0, 0); }

LabelStyle labelStyleOf(HWND control, Alignment fallback) {
    const DWORD style = styleOf(control);
    return {alignmentOf(style, fallback), (style & BS_MULTILINE) != 0, (uiStateOf(control) & UISF_HIDEACCEL) != 0};
}

RECT drawLabel(HDC dc, const std::wstring& text, RECT area, const LabelStyle& style) {
    if (text.empty()) {
        // An empty label occupies an empty rectangle at the area's top-left corner.
        return RECT{area.left, area.top, area.left, area.top};
    }
    const UINT format = horizontalFormat(style.alignment.horizontal) |
                        (style.multiline ? DT_WORDBREAK : DT_SINGLELINE) | (style.hidePrefix ? DT_HIDEPREFIX : 0u);
    const int length = static_cast<int>(text.size());
    RECT measured = area;
    // DT_CALCRECT only measures; with DT_WORDBREAK the wrapping follows the area's width, so the
    // height counts every line.
    DrawTextW(dc, text.c_str(), length, &measured, format | DT_CALCRECT);
    // The width is clamped so the returned box never extends past the area.
    const LONG width = std::min(measured.right - measured.left, area.right - area.left);
    const LONG height = measured.bottom - measured.top;
    // DrawText aligns horizontally within the whole width, so that a glyph
    // overhanging its advance (an italic or a final "f") is not cut off.
    RECT lines{area.left, placeWithin(area.top, area.bottom, height, style.alignment.vertical), area.right, 0};
    lines.bottom = lines.top + height;
    DrawTextW(dc, text.c_str(), length, &lines, format);
    // The returned box is computed independently of DrawText, from the clamped width and the same
    // Place.
    const LONG left = placeWithin(area.left, area.right, width, style.alignment.horizontal);
    return RECT{left, lines.top, left + width, lines.bottom};
}

void drawFocus(HDC dc, RECT area, HWND control) {
    // The focus rectangle is drawn only when this control has the focus and its UI state does not
    // hide focus cues.
    if (GetFocus() == control && (uiStateOf(control) & UISF_HIDEFOCUS) == 0) {
        DrawFocusRect(dc, &area);
    }
}

} // namespace tavmoor::toolkit::win32::skin
