#include "toolkit/window/win32/window.h"

#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "toolkit/constants.h"
#include "toolkit/geometry.h"
#include "toolkit/key_guard/win32/return_to_screen_notifications.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/icons.h"
#include "toolkit/win32/menus.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

void raiseNamed(const std::map<std::string, Action, std::less<>>& handlers, std::string_view name, bool ending) {
    const auto found = handlers.find(name);
    if (found != handlers.end() && found->second && !ending) {
        const Action handler = found->second; // the map may change while it runs
        handler();
    }
}

} // namespace

Window::Window(WindowHost& host, const WindowLayout& layout)
    : host_(host), layout_(layout), enterMovesFocus_(layout.enterMovesFocus) {
    for (const auto& item : layout.menu) {
        menuChecks_.push_back(item.checked);
    }
}

Window::~Window() = default;

bool Window::create(HWND owner) {
    const Point at = centredPlace(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), layout_.width,
                                  layout_.height);
    UniqueMenu menuBar = buildMenuBar(layout_.menu, menuChecks_);
    CreateWindowExW(0, kWindowClass, base::toWide(layout_.title).c_str(), kWindowStyle, at.x, at.y, layout_.width,
                    layout_.height, owner, menuBar.get(), host_.instance(), this);
    if (!exists()) {
        base::traceLastError("CreateWindowExW", "window");
        return false;
    }
    menuBar.release(); // the window destroys its menu bar itself
    dpi_ = dpiOfWindow(hwnd_);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(Font::defaultGui)), FALSE);
    ensureExactSize();
    applyIcons();
    if (!createControls()) {
        // A window short of a control is not shown: without its count label
        // or its timer a reminder would mislead. Nothing of it stays.
        DestroyWindow(hwnd_);
        return false;
    }
    if (layout_.alwaysOnTop) {
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    }
    return exists();
}

bool Window::finishLoading() {
    addSpokenNames();
    creating_ = false;
    auto& handlers = host_.handlers(layout_);
    finishing_ = true;
    for (const Action* event : {&handlers.created, &handlers.moved, &handlers.sizeChanged}) {
        if (!exists() || loadRefused_) {
            break;
        }
        raise(*event);
    }
    finishing_ = false;
    if (loadRefused_) {
        creating_ = true; // never loaded for its handlers: no destroyed event
        if (exists()) {
            DestroyWindow(hwnd_);
        }
        return false;
    }
    if (exists() && layout_.visible) {
        ShowWindow(hwnd_, SW_SHOW);
    }
    return true;
}

void Window::timerRefused() {
    if (finishing_) {
        loadRefused_ = true;
    }
}

// The layout's outer size holds exactly at 96 DPI, even where the system
// adjusted it at creation. At another scale the client area scales inside the
// frame and caption that the system draws at that scale. Centred either way.
void Window::ensureExactSize() {
    const bool hasMenu = GetMenu(hwnd_) != nullptr;
    const Size outer = outerSizeAt({layout_.width, layout_.height}, frameSize(kWindowStyle, 0, hasMenu, kLayoutDpi),
                                   frameSize(kWindowStyle, 0, hasMenu, dpi_), dpi_);
    RECT r{};
    GetWindowRect(hwnd_, &r);
    if (r.right - r.left != outer.width || r.bottom - r.top != outer.height) {
        const Point at = centredPlace(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), outer.width,
                                      outer.height);
        SetWindowPos(hwnd_, nullptr, at.x, at.y, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Moved to a monitor of another scale: the system suggests the new outer
// rectangle; the controls, their fonts and the icons follow. The tray icon
// follows the taskbar's monitor instead, which may be the one that changed.
void Window::onDpiChanged(WPARAM wParam, const RECT& suggested) {
    dpi_ = HIWORD(wParam);
    // The controls keep the old fonts until they have been given the new ones.
    const UniqueFont oldSongTi = std::move(songTi12_);
    const UniqueFont oldGui = std::move(guiFont_);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(Font::defaultGui)), FALSE);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        layControl(i);
    }
    applyIcons();
    if (tray_) {
        tray_->scaleChanged();
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The window is handed the new icons before the old ones are destroyed: it
// must never hold (and draw, or give out) a handle that is already gone. The
// layout's .ico file is asked for once for both, and dropped with them made.
void Window::applyIcons() {
    const int bigSize = systemMetric(SM_CXICON, dpi_);
    const int smallSize = systemMetric(SM_CXSMICON, dpi_);
    const bool fromLayout = layout_.icon != nullptr;
    const IcoFile file = fromLayout ? layout_.icon() : IcoFile{};
    const auto make = [&](int size) {
        return fromLayout ? iconFromIcoFile(file, size) : defaultIcon(host_.instance(), size);
    };
    UniqueIcon nextBig = make(bigSize);
    UniqueIcon nextSmall = make(smallSize);
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(nextBig.get()));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(nextSmall.get()));
    bigIcon_ = std::move(nextBig);
    smallIcon_ = std::move(nextSmall);
}

void Window::raise(const Action& handler) {
    if (handler && !host_.ending()) {
        const Action copy = handler;
        copy();
    }
}

void Window::rememberDisabled(HWND window, bool wasEnabled) { disabledWindows_.emplace_back(window, wasEnabled); }

void Window::restoreDisabled() {
    for (const auto& [window, wasEnabled] : std::exchange(disabledWindows_, {})) {
        if (IsWindow(window)) {
            EnableWindow(window, wasEnabled ? TRUE : FALSE);
        }
    }
}

PositionState Window::positionState() const {
    if (IsIconic(hwnd_)) {
        return PositionState::minimised;
    }
    return IsZoomed(hwnd_) ? PositionState::maximised : PositionState::normal;
}

void Window::setPositionState(PositionState state) {
    // A hidden window keeps its state: nothing visible happens.
    if (!IsWindowVisible(hwnd_)) {
        return;
    }
    switch (clamped(state)) {
    case PositionState::normal: ShowWindow(hwnd_, SW_SHOWNORMAL); break;
    case PositionState::centred: {
        // Centred at the size the window has at its scale, not the layout's.
        ShowWindow(hwnd_, SW_RESTORE);
        RECT outer{};
        GetWindowRect(hwnd_, &outer);
        const Point at = centredPlace(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                      outer.right - outer.left, outer.bottom - outer.top);
        SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        break;
    }
    case PositionState::minimised: ShowWindow(hwnd_, SW_MINIMIZE); break;
    default: ShowWindow(hwnd_, SW_MAXIMIZE); break;
    }
}

bool Window::menuChecked(std::size_t item) const { return item < menuChecks_.size() && menuChecks_[item]; }

void Window::setMenuChecked(std::size_t item, bool checked) {
    if (item < menuChecks_.size()) {
        menuChecks_[item] = checked;
    }
}

void Window::hookProcedure(MessageObserver observer) {
    hookObserver_ = std::move(observer);
    if (hookedProcedure_ == nullptr) {
        hookedProcedure_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::hookedProcedure)));
    }
}

LRESULT Window::handleHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hookObserver_ && !host_.ending()) {
        const MessageObserver observer = hookObserver_;
        observer(message);
    }
    // Every message goes on to the replaced procedure; the hook never swallows one.
    return CallWindowProcW(hookedProcedure_, hwnd_, message, wParam, lParam);
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const auto answer = handleTrayMessage(message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case WM_CLOSE: return onClose();
    case WM_QUERYENDSESSION: return onQueryEndSession(wParam, lParam);
    case kDeferredDestroyMessage: onDeferredDestroy(); return 0;
    case kAnnounceMessage: onAnnounce(static_cast<std::size_t>(wParam)); return 0;
    case kDeferredLostFocusMessage: onDeferredLostFocus(static_cast<std::size_t>(wParam)); return 0;
    case WM_TIMER:
        if (wParam == kMouseReleaseTimerId) {
            onMouseReleaseTimer();
            return 0;
        }
        if (returnToScreen_ && returnToScreen_->handleMessage(message, wParam)) {
            return 0;
        }
        break;
    case WM_SIZE:
    case WM_MOVE: {
        const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
        if (!creating_) {
            auto& handlers = host_.handlers(layout_);
            raise(message == WM_SIZE ? handlers.sizeChanged : handlers.moved);
        }
        return result;
    }
    case WM_COMMAND: onCommand(wParam, lParam); return 0;
    case WM_DPICHANGED: onDpiChanged(wParam, *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return onControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message);
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        // A contrast theme switched on or off, or its colours changed: the
        // window, its frame and every control paint again at once.
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        break;
    case WM_SHOWWINDOW:
        if (wParam != FALSE) {
            restartKeyGuards();
        }
        break;
    case WM_POWERBROADCAST:
    case WM_WTSSESSION_CHANGE:
        // Whichever of the program's windows hears it, the person is back
        // for all of them: the window with the guard may not hear it itself.
        if (backAtTheScreen(message, wParam, lParam)) {
            host_.restartKeyGuards();
        }
        break;
    case WM_ACTIVATE: onActivate(wParam); break;
    case WM_SETFOCUS: onSetFocus(); return 0;
    case WM_DESTROY:
        returnToScreen_.reset();
        restoreDisabled();
        if (!creating_) { // a window that never finished loading was never created for its handlers
            raise(host_.handlers(layout_).destroyed);
        }
        if (tray_) {
            tray_->clear();
        }
        break;
    case WM_NCDESTROY: {
        const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
        onNcDestroy();
        return result;
    }
    default: break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Window::onClose() {
    const CloseQuery handler = host_.handlers(layout_).closeQuery;
    if (handler && !host_.ending()) {
        const bool allow = handler();
        if (!allow && exists()) {
            return 0; // refused
        }
    }
    if (!exists()) {
        return 0;
    }
    restoreDisabled();
    return DefWindowProcW(hwnd_, WM_CLOSE, 0, 0); // destroys the window
}

LRESULT Window::onQueryEndSession(WPARAM wParam, LPARAM lParam) {
    if (!DefWindowProcW(hwnd_, WM_QUERYENDSESSION, wParam, lParam)) {
        return FALSE;
    }
    const CloseQuery handler = host_.handlers(layout_).closeQuery;
    if (handler && !host_.ending()) {
        const bool allow = handler();
        if (!allow && exists()) {
            return FALSE;
        }
    }
    return TRUE;
}

void Window::onCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Noted even while the window is created: no change may go unseen.
    if (code == EN_CHANGE && lParam != 0) {
        forgetKnownText(id, reinterpret_cast<HWND>(lParam));
    }
    if (creating_) {
        return; // events are held back while the window is created
    }
    auto& handlers = host_.handlers(layout_);
    if (lParam == 0) {
        if (const auto item = menuItemIndex(id, layout_.menu.size())) {
            raiseNamed(handlers.menuSelected, layout_.menu[*item].name, host_.ending());
        }
        return;
    }
    const auto index = controlIndex(id, controls_.size());
    if (!index || controls_[*index].handle != reinterpret_cast<HWND>(lParam)) {
        return;
    }
    const ControlLayout& control = *controls_[*index].layout;
    if (control.kind == ControlKind::editBox && code == EN_KILLFOCUS) {
        deferLostFocus(*index);
    } else if ((control.kind == ControlKind::button || control.kind == ControlKind::checkBox) && code == BN_CLICKED) {
        raiseNamed(handlers.clicked, control.name, host_.ending());
    }
}

void Window::forgetKnownText(int id, HWND control) {
    const auto index = controlIndex(id, controls_.size());
    if (index && controls_[*index].handle == control) {
        controls_[*index].knownText.forget();
    }
}

void Window::handleTimer(HWND timer) {
    const auto index = controlIndex(GetDlgCtrlID(timer), controls_.size());
    if (creating_ || !index || controls_[*index].handle != timer) {
        return;
    }
    raiseNamed(host_.handlers(layout_).tick, controls_[*index].layout->name, host_.ending());
}

// A request taken back by loading the window again does nothing.
void Window::onDeferredDestroy() {
    if (!destructionPending_) {
        return;
    }
    destructionPending_ = false;
    restoreDisabled();
    DestroyWindow(hwnd_);
}

void Window::onNcDestroy() {
    unloaded_ = true;
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    host_.unload(*this);
}

} // namespace tavmoor::toolkit::win32
