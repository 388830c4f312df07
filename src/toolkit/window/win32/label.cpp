/*
 * Implements the label's window procedure, which keeps the creation parameter and the font handle
 * in the window's extra bytes. Painting reads both: it fills the client area with the layout's
 * background colour and draws the window text in one line. Without a layout, colourFor gets no
 * override; without a font, the stock GUI font is used.
 */
#include "toolkit/window/win32/label.h"

#include "toolkit/layout.h"
#include "toolkit/screen_reader/win32/label_accessible.h"
#include "toolkit/skin/win32/colours.h"
#include "toolkit/win32/handle.h"
#include "toolkit/win32/window_text.h"

namespace tavmoor::toolkit::win32 {
namespace {

constexpr int kLayoutSlot = 0;
// This is the second LONG_PTR slot; the class reserves two through kLabelExtraBytes.
constexpr int kFontSlot = sizeof(LONG_PTR);

const ControlLayout* layoutOf(HWND hwnd) {
    return reinterpret_cast<const ControlLayout*>(GetWindowLongPtrW(hwnd, kLayoutSlot));
}

void paint(HWND hwnd) {
    PaintScope scope(hwnd);
    const ControlLayout* layout = layoutOf(hwnd);
    RECT area{};
    GetClientRect(hwnd, &area);

    const UniqueBrush background(
        CreateSolidBrush(colourFor(Painted::labelBackground, layout ? layout->backgroundColour : std::nullopt)));
    FillRect(scope.dc(), &area, background.get());

    // This is zero until WM_SETFONT stores a font.
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, kFontSlot));
    const SelectGuard selectFont(scope.dc(), font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(scope.dc(), TRANSPARENT);
    SetTextColor(scope.dc(), colourFor(Painted::labelText, layout ? layout->textColour : std::nullopt));
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
    if (layout && layout->centred) {
        format |= DT_CENTER;
    }
    std::wstring text = windowText(hwnd);
    DrawTextW(scope.dc(), text.c_str(), static_cast<int>(text.size()), &area, format);
}

} // namespace

LRESULT CALLBACK labelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The layout is stored before WM_CREATE so that painting and later messages can read it.
        // Only the pointer is kept, so the layout must outlive the label.
        SetWindowLongPtrW(hwnd, kLayoutSlot, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1; // WM_PAINT fills the whole label
    case WM_SETFONT:
        // Only the handle is stored, never deleted here; the low word of lParam is WM_SETFONT's
        // redraw flag.
        SetWindowLongPtrW(hwnd, kFontSlot, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam) != 0) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT: return GetWindowLongPtrW(hwnd, kFontSlot);
    case WM_SETTEXT: {
        // The default procedure stores the text that paint later reads back through windowText.
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        // Nothing to repaint while it is not on screen: showing its window
        // paints it whole. The clock's label is written every second while
        // the main window waits hidden in the tray.
        if (IsWindowVisible(hwnd)) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return result;
    }
    case WM_GETOBJECT: return answerAsStaticText(hwnd, wParam, lParam);
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace tavmoor::toolkit::win32
