// Building a window's controls from its layout, and their properties.
#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "toolkit/constants.h"
#include "toolkit/geometry.h"
#include "toolkit/skin/win32/colours.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/window_text.h"
#include "toolkit/window/win32/group_box.h"
#include "toolkit/window/win32/window.h"

#include <iterator>
#include <map>
#include <string>

namespace tavmoor::toolkit::win32 {
namespace {

constexpr wchar_t kSongTi[] = L"\u5b8b\u4f53"; // 宋体
constexpr wchar_t kTallestGlyph[] = L"\u5434"; // 吴: the height a one-line edit box needs

// The class name and styles a control kind is created with; createControl adds the child, tab-stop
// and disabled bits to these.
struct ClassAndStyle {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// Timers, and any kind the switch does not name, fall through to the timer class. A centred edit
// box gets ES_CENTER; ES_AUTOHSCROLL lets a one-line box take text wider than itself.
ClassAndStyle classAndStyle(const ControlLayout& c) {
    switch (c.kind) {
    case ControlKind::editBox:
        return {L"EDIT", static_cast<DWORD>(ES_AUTOHSCROLL | (c.centred ? ES_CENTER : ES_LEFT)), WS_EX_CLIENTEDGE};
    case ControlKind::button: return {L"BUTTON", BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER, 0};
    case ControlKind::checkBox: return {L"BUTTON", BS_AUTOCHECKBOX | BS_MULTILINE | BS_LEFT | BS_VCENTER, 0};
    case ControlKind::groupBox: return {L"BUTTON", BS_GROUPBOX | BS_LEFT, 0};
    case ControlKind::label: return {kLabelClass, 0, 0};
    case ControlKind::timer: break;
    }
    return {kTimerClass, 0, 0};
}

// A one-line edit box lower than its font's text plus its edges is made that tall.
void ensureEditHeight(HWND edit, HFONT font, RECT place, int dpi) {
    // The glyph is measured with the edit box's own font selected. The selection's scope closes
    // before the DC is released.
    HDC dc = GetDC(edit);
    SIZE glyph{};
    {
        const SelectGuard select(dc, font);
        GetTextExtentPoint32W(dc, kTallestGlyph, 1, &glyph);
    }
    ReleaseDC(edit, dc);
    // Worked example: a glyph 16 px high with 2 px edges needs 20. A box laid out 18 high grows to
    // 20, keeping its top-left corner and its width.
    const int needed = glyph.cy + 2 * systemMetric(SM_CYEDGE, dpi);
    if (place.bottom - place.top < needed) {
        SetWindowPos(edit, nullptr, 0, 0, place.right - place.left, needed, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

// The Song Ti font is made once per window and kept in songTi12_. If creating it fails, the member
// stays empty, the next call tries again, and this call returns the GUI font. Any other font asked
// for gets the GUI font.
HFONT Window::fontFor(Font font) {
    if (font == Font::songTi12) {
        if (!songTi12_) {
            LOGFONTW lf{};
            // A negative lfHeight asks GDI for a character height, not a cell height.
            lf.lfHeight = scaled(-12, dpi_);
            lf.lfWeight = FW_NORMAL;
            lf.lfCharSet = DEFAULT_CHARSET;
            lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
            lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
            lf.lfQuality = PROOF_QUALITY;
            lf.lfPitchAndFamily = DEFAULT_PITCH;
            // std::size counts the terminating null, so the face name is copied with it.
            std::char_traits<wchar_t>::copy(lf.lfFaceName, kSongTi, std::size(kSongTi));
            songTi12_.reset(CreateFontIndirectW(&lf));
        }
        if (songTi12_) {
            return songTi12_.get();
        }
    }
    return guiFont();
}

// The stock font is made at the system's scale; a window at another scale
// gets a copy of it scaled from there.
HFONT Window::guiFont() {
    const auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const int system = systemDpi();
    if (dpi_ == system) {
        return stock;
    }
    if (!guiFont_) {
        LOGFONTW lf{};
        if (GetObjectW(stock, sizeof(lf), &lf) != 0) {
            // Worked example: a stock height of -12 at a system dpi of 96 becomes -18 in a window
            // at 144.
            lf.lfHeight = MulDiv(lf.lfHeight, dpi_, system);
            guiFont_.reset(CreateFontIndirectW(&lf));
        }
    }
    // If the stock font cannot be read or copied, the stock font is used unscaled.
    return guiFont_ ? guiFont_.get() : stock;
}

// Each of left, top, width and height is scaled on its own. Right and bottom are then sums of
// scaled values.
RECT Window::placeOf(const ControlLayout& c) const {
    const int left = scaled(c.left, dpi_);
    const int top = scaled(c.top, dpi_);
    return {left, top, left + scaled(c.width, dpi_), top + scaled(c.height, dpi_)};
}

// False when a control could not be made (no USER handles or desktop heap
// left): the window is not whole.
bool Window::createControls() {
    // There is one Control slot per layout entry, with the same index. Creation stops at the first
    // failure and leaves the later slots without handles.
    controls_.resize(layout_.controls.size());
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (!createControl(i)) {
            return false;
        }
    }
    // The order matters. stackControls groups controls by their real parent, so they must be
    // reparented first. They are shown only after that, so none appears before it is placed.
    placeInGroupBoxes();
    stackControls();
    showControls();
    return true;
}

bool Window::createControl(std::size_t index) {
    const ControlLayout& c = layout_.controls[index];
    Control& control = controls_[index];
    control.layout = &c;
    // The text is kept both as written and as converted, so text() can give back the exact bytes
    // when the control still shows this text.
    control.writtenGbk = std::string{c.text};
    control.writtenWide = base::toWide(c.text);

    auto [className, style, exStyle] = classAndStyle(c);
    style |= WS_CHILD | WS_CLIPSIBLINGS; // created hidden; shown once stacked
    if (c.tabStop) {
        style |= WS_TABSTOP;
    }
    if (c.disabled) {
        style |= WS_DISABLED;
    }
    // Only a label receives its layout as the creation parameter.
    const void* param = c.kind == ControlKind::label ? &c : nullptr;
    const RECT place = placeOf(c);
    // The child id comes from controlId(index); onControlColour maps it back to the index.
    control.handle = CreateWindowExW(exStyle, className, control.writtenWide.c_str(), style, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, hwnd_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(index))), host_.instance(),
                                     const_cast<void*>(param));
    if (control.handle == nullptr) {
        base::traceLastError("CreateWindowExW", "control");
        return false;
    }
    if (c.kind == ControlKind::timer) {
        // A period of zero or less makes a timer that never ticks. A failed SetTimer makes the
        // whole window fail.
        if (c.period > 0 && SetTimer(control.handle, kTimerId, static_cast<UINT>(c.period), nullptr) == 0) {
            base::traceLastError("SetTimer", "timer control");
            return false;
        }
        return true;
    }
    const HFONT font = fontFor(c.font);
    SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (c.kind == ControlKind::editBox) {
        // Zero asks for the largest text limit instead of the edit control's default.
        SendMessageW(control.handle, EM_LIMITTEXT, 0, 0);
        // The caret is put at the start and scrolled into view, so a long text shows from its
        // beginning.
        SendMessageW(control.handle, EM_SETSEL, 0, 0);
        SendMessageW(control.handle, EM_SCROLLCARET, 0, 0);
        ensureEditHeight(control.handle, font, place, dpi_);
    }
    if (c.kind == ControlKind::checkBox) {
        SendMessageW(control.handle, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    return true;
}

// Places and re-fonts an existing control from its layout at the current dpi_, redrawing it. An
// edit box may still be raised to its font's height.
void Window::layControl(std::size_t index) {
    const Control& control = controls_[index];
    const ControlLayout& c = *control.layout;
    if (control.handle == nullptr || c.kind == ControlKind::timer) {
        return;
    }
    const RECT place = placeOf(c);
    SetWindowPos(control.handle, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const HFONT font = fontFor(c.font);
    SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (c.kind == ControlKind::editBox) {
        ensureEditHeight(control.handle, font, place, dpi_);
    }
}

// A control placed in a group box is a child window of that group box; its
// place was given relative to the group box, which SetParent keeps.
void Window::placeInGroupBoxes() {
    for (auto& control : controls_) {
        if (control.handle == nullptr || control.layout->parent.empty()) {
            continue;
        }
        if (Control* group = this->control(control.layout->parent)) {
            SetParent(control.handle, group->handle);
            forwardChildNotifications(group->handle);
        }
    }
}

// Among controls with the same parent, each lies directly below the one
// before it in layout order, the first on top.
void Window::stackControls() {
    // Maps each parent window to the last control stacked under it. Worked example: A and B in the
    // window and C in group box G give A on top, B below A, and C on top within G.
    std::map<HWND, HWND> lastByParent;
    for (const auto& control : controls_) {
        if (control.handle == nullptr) {
            continue;
        }
        HWND parent = GetParent(control.handle);
        const auto last = lastByParent.find(parent);
        const HWND after = last == lastByParent.end() ? HWND_TOP : last->second;
        SetWindowPos(control.handle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        lastByParent[parent] = control.handle;
    }
}

void Window::showControls() {
    for (const auto& control : controls_) {
        if (control.handle != nullptr && control.layout->visible) {
            // SW_SHOWNA shows the control without activating it.
            ShowWindow(control.handle, SW_SHOWNA);
        }
    }
}

// Returns the first control with this name that was created, or null if there is none.
Control* Window::control(std::string_view name) {
    for (auto& control : controls_) {
        if (control.layout->name == name && control.handle != nullptr) {
            return &control;
        }
    }
    return nullptr;
}

void Window::setText(Control& control, const std::string& gbk) {
    control.writtenGbk = gbk;
    control.writtenWide = base::toWide(gbk);
    // The cached read-back text is stale once new text is written.
    control.knownText.forget();
    SetWindowTextW(control.handle, control.writtenWide.c_str());
}

std::string Window::text(Control& control) {
    if (const auto& known = control.knownText.known()) {
        return *known;
    }
    const std::wstring shown = windowText(control.handle);
    // While the control still shows exactly what was written, the original GBK bytes are returned,
    // so they do not go through a conversion round trip.
    std::string gbk = shown == control.writtenWide ? control.writtenGbk : base::toGbk(shown);
    // Only kinds that reportsTextChanges accepts are cached; every other kind is read from the
    // control on each call.
    if (reportsTextChanges(control.layout->kind)) {
        control.knownText.remember(gbk);
    }
    return gbk;
}

LRESULT Window::onControlColour(HDC dc, HWND handle, UINT message) {
    // A child whose id maps to no control, or maps to a slot holding another handle, gets default
    // colouring.
    const auto index = controlIndex(GetDlgCtrlID(handle), controls_.size());
    if (!index || controls_[*index].handle != handle) {
        return DefWindowProcW(hwnd_, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle));
    }
    Control& control = controls_[*index];
    const ControlLayout& c = *control.layout;
    const bool edit = c.kind == ControlKind::editBox;
    SetTextColor(dc, colourFor(edit ? Painted::editText : Painted::controlText, c.textColour));
    const COLORREF background = colourFor(edit ? Painted::editBackground : Painted::controlBackground,
                                          c.backgroundColour);
    SetBkColor(dc, background);
    // One brush per control, made again when its colour changes (the theme).
    if (!control.background || control.backgroundColour != background) {
        control.background.reset(CreateSolidBrush(background));
        control.backgroundColour = background;
    }
    // The brush is returned as WM_CTLCOLOR* expects, and the control keeps ownership of it.
    return reinterpret_cast<LRESULT>(control.background.get());
}

} // namespace tavmoor::toolkit::win32
