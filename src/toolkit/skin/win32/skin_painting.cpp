/*
 * Paints each skinned kind of control. lookOf sorts a BUTTON style into the look to draw, and push
 * buttons, check and radio boxes and group boxes are then painted completely into a device context
 * they are given, while edit fields and combo boxes only get a frame over their default drawing.
 * Where a control sits on its parent's background, the code asks the parent for its WM_CTLCOLOR*
 * brush and text colour, and it selects the control's own font for the call. Mark boxes, gaps and
 * frame lines are scaled to the window's DPI. Within each paint the order is fixed: backgrounds
 * first, then frames, marks and text, and last the focus rectangle.
 */
#include "toolkit/skin/win32/skin_painting.h"

#include "toolkit/skin/win32/colours.h"
#include "toolkit/skin/win32/skin_drawing.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/handle.h"
#include "toolkit/win32/window_text.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavmoor::toolkit::win32::skin {
namespace {

using UniquePen = Unique<HPEN, freeGdiObject>;

// The mark box side and the gap to its text, in layout pixels; they are scaled to the window's DPI
// where used.
constexpr int kMarkBoxSize = 13;
constexpr int kMarkGap = 4;

// The width of a frame line of this control at its monitor's scale.
int lineOf(HWND control) { return lineWidth(dpiOfWindow(control)); }

void drawCheckMark(HDC dc, RECT box, COLORREF colour, int dpi) {
    const UniquePen pen(CreatePen(PS_SOLID, lineWidth(dpi), colour));
    const SelectGuard selected(dc, pen.get());
    // Turns a layout-pixel offset inside the box into device coordinates scaled to the DPI.
    const auto at = [&](int x, int y) { return POINT{box.left + scaled(x, dpi), box.top + scaled(y, dpi)}; };
    // Three strokes stacked make the classic 7 x 7 tick (at 100 %).
    for (int dy = 0; dy < 3; ++dy) {
        // Each stroke runs from (3,5+dy) down to (5,7+dy) and up to (10,2+dy); dy 0 to 2 gives
        // three strokes stacked one pixel apart, which thickens the tick.
        const std::array<POINT, 3> tick{{at(3, 5 + dy), at(5, 7 + dy), at(10, 2 + dy)}};
        Polyline(dc, tick.data(), static_cast<int>(tick.size()));
    }
}

void drawEllipse(HDC dc, RECT area, COLORREF outline, COLORREF inside, int line) {
    // The pen draws the outline and the brush fills the inside; both are created for this one
    // ellipse.
    const UniquePen pen(CreatePen(PS_SOLID, line, outline));
    const UniqueBrush brush(CreateSolidBrush(inside));
    const SelectGuard penSelected(dc, pen.get());
    const SelectGuard brushSelected(dc, brush.get());
    Ellipse(dc, area.left, area.top, area.right, area.bottom);
}

// The values that decide a mark box's look: check holds the BST_CHECKED/BST_INDETERMINATE bits,
// and dpi scales the drawing.
struct MarkState {
    LRESULT check = BST_UNCHECKED;
    bool pressed = false;
    bool enabled = true;
    int dpi = kLayoutDpi;
};

void drawMarkBox(HDC dc, RECT box, ButtonLook look, const MarkState& state, const Scheme& scheme) {
    const COLORREF outline = colourFor(state.pressed ? Painted::pressedFrame : Painted::frame, scheme.frame);
    // The inside is window-coloured only while the control is enabled and not pressed; otherwise
    // it takes the button face colour.
    const COLORREF inside = GetSysColor(state.enabled && !state.pressed ? COLOR_WINDOW : COLOR_BTNFACE);
    const COLORREF mark = GetSysColor(state.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const int line = lineWidth(state.dpi);
    if (look == ButtonLook::radio) {
        drawEllipse(dc, box, outline, inside, line);
        if (state.check == BST_CHECKED) {
            // The dot is inset 4 layout pixels, so a 13-pixel box gets a 5-pixel dot at 100 %.
            drawEllipse(dc, inset(box, scaled(4, state.dpi)), mark, mark, line);
        }
        return;
    }
    fill(dc, box, inside);
    frame(dc, box, outline, line);
    if (state.check == BST_CHECKED) {
        drawCheckMark(dc, box, mark, state.dpi);
    } else if (state.check == BST_INDETERMINATE) {
        // The indeterminate state is a grey square inset 3, which is 7 x 7 inside a 13-pixel box
        // at 100 %.
        fill(dc, inset(box, scaled(3, state.dpi)), GetSysColor(COLOR_GRAYTEXT));
    }
}

// The 13 x 13 box (at 100 %) at the left, vertically centred (at the right with BS_LEFTTEXT).
RECT markBoxIn(RECT area, bool atRight, int dpi) {
    const int size = scaled(kMarkBoxSize, dpi);
    const LONG left = atRight ? area.right - size : area.left;
    // Example: an area 20 high and a 13-pixel box give a top offset of 3, since integer division
    // drops the half pixel.
    const LONG top = area.top + (area.bottom - area.top - size) / 2;
    return RECT{left, top, left + size, top + size};
}

RECT textAreaBeside(RECT area, RECT box, bool boxAtRight, int dpi) {
    const int gap = scaled(kMarkGap, dpi);
    if (boxAtRight) {
        // The text stops one gap short of a right-hand box, or starts one gap after a left-hand
        // box.
        area.right = box.left - gap;
    } else {
        area.left = box.right + gap;
    }
    return area;
}

// The frame runs through the middle of the caption. The band where the
// standard 2-pixel etched frame lay is cleared first, so none of it shows.
void drawGroupFrame(HDC dc, RECT area, int captionHeight, HBRUSH background, const Scheme& scheme, int line) {
    RECT border = area;
    // The frame's top line runs through the caption's middle: a 15-pixel caption height puts it 7
    // pixels down.
    border.top += captionHeight / 2;
    RECT band = border;
    // The band starts one pixel above the frame line but never above the client area.
    band.top = std::max(area.top, border.top - 1);
    // Three rings of the parent's brush are painted over the band from its edge inward before the
    // frame is drawn over them.
    for (int ring = 0; ring < 3; ++ring) {
        const RECT line = inset(band, ring);
        FrameRect(dc, &line, background);
    }
    frame(dc, border, colourFor(Painted::frame, scheme.frame), line);
}

// The caption 8 pixels in (or centred, or right-aligned, as the style says),
// on the parent's background, which breaks the frame's top line.
void drawGroupCaption(HWND group, HDC dc, RECT area, int captionHeight, HBRUSH background) {
    const std::wstring caption = windowText(group);
    if (caption.empty()) {
        return;
    }
    constexpr LONG kCaptionIndent = 8;
    constexpr LONG kCaptionPadding = 2;
    // The fallback puts the caption at the start, so only BS_CENTER or BS_RIGHT moves it.
    const Place place = alignmentOf(styleOf(group), {Place::start, Place::start}).horizontal;
    const UINT format = DT_SINGLELINE | DT_LEFT | ((uiStateOf(group) & UISF_HIDEACCEL) != 0 ? DT_HIDEPREFIX : 0u);
    const int length = static_cast<int>(caption.size());
    RECT measured = area;
    DrawTextW(dc, caption.c_str(), length, &measured, format | DT_CALCRECT);
    // The caption is kept within the indents on both sides: a 100-pixel-wide box allows at most 84
    // pixels of caption.
    const LONG width = std::min(measured.right - measured.left, area.right - area.left - 2 * kCaptionIndent);
    RECT captionArea{};
    captionArea.left = placeWithin(area.left + kCaptionIndent, area.right - kCaptionIndent, width, place);
    captionArea.right = captionArea.left + width;
    captionArea.top = area.top;
    captionArea.bottom = area.top + captionHeight;
    RECT behind = captionArea;
    // The background behind the caption is widened 2 pixels on each side, which cuts a gap in the
    // frame line around the text.
    InflateRect(&behind, kCaptionPadding, 0);
    FillRect(dc, &behind, background);
    // No clipping: an overhanging last glyph falls on the padding.
    DrawTextW(dc, caption.c_str(), length, &captionArea, format | DT_NOCLIP);
}

// A group box that holds controls of its own is their container, and nothing
// else paints the space between them: the standard group box leaves its
// interior unpainted, which shows whatever was on screen before (black under
// Wine) when the window clips its children. The container's interior gets the
// parent's background, around the controls so they do not flicker.
void fillContainerInterior(HWND group, HDC dc, RECT area, HBRUSH background) {
    HWND child = GetWindow(group, GW_CHILD);
    if (!child) {
        return;
    }
    // Restoring the saved state at scope end undoes the exclusions below, so the frame and caption
    // drawn afterwards are not clipped.
    const SavedDcState clipping(dc);
    for (; child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) {
            RECT place{};
            GetWindowRect(child, &place);
            // Converts the child's screen rectangle, as two points, into the group's client
            // coordinates, which the device context uses.
            MapWindowPoints(nullptr, group, reinterpret_cast<POINT*>(&place), 2);
            // Each visible child is cut out of the clip region, so the fill paints only the space
            // between the controls.
            ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
        }
    }
    FillRect(dc, &area, background);
}

} // namespace

ButtonLook lookOf(DWORD style) {
    // Bitmap and icon buttons keep their standard drawing whatever their type.
    if ((style & (BS_BITMAP | BS_ICON)) != 0) {
        return ButtonLook::standard;
    }
    const bool pushLike = (style & BS_PUSHLIKE) != 0;
    // Any type not listed here, owner-drawn buttons among them, keeps the standard drawing.
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: return ButtonLook::push;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return pushLike ? ButtonLook::standard : ButtonLook::check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return pushLike ? ButtonLook::standard : ButtonLook::radio;
    case BS_GROUPBOX: return ButtonLook::group;
    default: return ButtonLook::standard;
    }
}

// ---------------------------------------------------------------- buttons --

void paintPushButton(HWND button, HDC dc, const Scheme& scheme, bool hot) {
    const RECT area = clientRect(button);
    const LRESULT state = SendMessageW(button, BM_GETSTATE, 0, 0);
    const bool pressed = (state & BST_PUSHED) != 0;
    const bool enabled = IsWindowEnabled(button) != FALSE;
    // The hot face is shown only when the pointer is over an enabled button that is not pressed.
    fill(dc, area, colourFor(hot && enabled && !pressed ? Painted::hotFace : Painted::controlBackground));
    frame(dc, area, colourFor(pressed ? Painted::pressedFrame : Painted::frame, scheme.frame), lineOf(button));

    const FontScope font(dc, button);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT textArea = inset(area, 3);
    if (pressed) {
        // Pressing shifts the label one pixel down and right; the focus rectangle below stays at
        // the unshifted inset.
        OffsetRect(&textArea, 1, 1);
    }
    drawLabel(dc, windowText(button), textArea, labelStyleOf(button, {Place::centre, Place::centre}));
    drawFocus(dc, inset(area, 3), button);
}

void paintCheckBox(HWND button, HDC dc, ButtonLook look, const Scheme& scheme) {
    const RECT area = clientRect(button);
    const FontScope font(dc, button);
    // The parent's answer sets the text colour on the device context, which is read on the next
    // line before it may be replaced by the grey of a disabled control.
    FillRect(dc, &area, askParentForColours(button, dc, WM_CTLCOLORSTATIC));
    const COLORREF parentTextColour = GetTextColor(dc);

    const LRESULT state = SendMessageW(button, BM_GETSTATE, 0, 0);
    const bool enabled = IsWindowEnabled(button) != FALSE;
    const bool boxAtRight = (styleOf(button) & BS_LEFTTEXT) != 0;
    const int dpi = dpiOfWindow(button);
    const RECT box = markBoxIn(area, boxAtRight, dpi);
    // Only the check bits of the state go to the mark box; BST_PUSHED becomes the pressed flag.
    drawMarkBox(dc, box, look, {state & (BST_CHECKED | BST_INDETERMINATE), (state & BST_PUSHED) != 0, enabled, dpi},
                scheme);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? parentTextColour : GetSysColor(COLOR_GRAYTEXT));
    const std::wstring text = windowText(button);
    RECT written = drawLabel(dc, text, textAreaBeside(area, box, boxAtRight, dpi),
                             labelStyleOf(button, {Place::start, Place::centre}));
    // The focus rectangle surrounds the text grown by one pixel and clipped to the client area; a
    // control without text shows no focus rectangle.
    if (!text.empty()) {
        InflateRect(&written, 1, 1);
        IntersectRect(&written, &written, &area);
        drawFocus(dc, written, button);
    }
}

void paintGroupBox(HWND group, HDC dc, const Scheme& scheme) {
    const RECT area = clientRect(group);
    const FontScope font(dc, group);
    const HBRUSH background = askParentForColours(group, dc, WM_CTLCOLORSTATIC);
    // The interior is filled before the frame and caption, so they are drawn over it.
    fillContainerInterior(group, dc, area, background);
    SetBkMode(dc, TRANSPARENT);
    // An enabled group keeps the text colour that the parent's answer set.
    if (!IsWindowEnabled(group)) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    TEXTMETRICW metrics{};
    // The height of the selected font is used as the caption height, both for where the frame runs
    // and for where the caption goes.
    GetTextMetricsW(dc, &metrics);
    drawGroupFrame(dc, area, metrics.tmHeight, background, scheme, lineOf(group));
    drawGroupCaption(group, dc, area, metrics.tmHeight, background);
}

// ------------------------------------------------------- framed controls --

void paintEditEdge(HWND edit, const Scheme& scheme) {
    // The whole-window DC is used because the client edge lies outside the client area.
    const WindowDc dc(edit, WindowDc::Area::whole);
    if (!dc.get()) {
        return;
    }
    RECT outer{};
    GetWindowRect(edit, &outer);
    // Moves the window rectangle to the origin, which is where the window DC's coordinates start.
    OffsetRect(&outer, -outer.left, -outer.top);
    const DWORD style = styleOf(edit);
    if ((style & WS_BORDER) != 0) {
        // With WS_BORDER the outer border line is left alone and the frame is drawn just inside
        // it.
        InflateRect(&outer, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    }
    const bool enabled = IsWindowEnabled(edit) != FALSE;
    const bool editable = enabled && (style & ES_READONLY) == 0;
    // A read-only or disabled field is asked for static colours, an editable one for edit colours,
    // so the background around the frame matches the field.
    const HBRUSH background = askParentForColours(edit, dc.get(), editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    const int line = lineOf(edit);
    frame(dc.get(), outer, enabled ? colourFor(Painted::frame, scheme.frame) : colourFor(Painted::disabledFrame), line);
    const int edge = systemMetric(SM_CXEDGE, dpiOfWindow(edit));
    // Rings from the frame's width up to the system edge width get the field's background; with a
    // 1-pixel line and a 2-pixel edge, that is one ring at inset 1.
    for (int ring = line; ring < edge; ++ring) {
        const RECT line = inset(outer, ring);
        FrameRect(dc.get(), &line, background);
    }
}

bool hasClientEdge(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }

void frameClientArea(HWND control, HDC lent, const Scheme& scheme) {
    // A lent device context is drawn on directly and left to the caller; without one, a client DC
    // is taken and released for this call.
    if (lent) {
        frame(lent, clientRect(control), colourFor(Painted::frame, scheme.frame), lineOf(control));
        return;
    }
    const WindowDc dc(control, WindowDc::Area::client);
    if (dc.get()) {
        frame(dc.get(), clientRect(control), colourFor(Painted::frame, scheme.frame), lineOf(control));
    }
}

bool isDropDown(HWND comboBox) {
    // Keeps only the low bits that hold the combo box type, so other CBS_ flags do not affect the
    // comparison.
    const DWORD type = styleOf(comboBox) & 0x3u;
    return type == CBS_DROPDOWN || type == CBS_DROPDOWNLIST;
}

} // namespace tavmoor::toolkit::win32::skin
