// The windows' keyboard settings: Esc closes, Tab and Shift+Tab move the
// focus in tab order, Enter moves it on when the window asks for that, and
// the focus comes back to the same control when the window is activated again.
// A control with a key guard takes no key press for a while after the window
// was shown, activated other than by a click on it, or after the person came
// back to the screen, nor the release of a key that was down then.
#include "base/win32/debug_trace.h"
#include "toolkit/geometry.h"
#include "toolkit/key_guard/key_guard.h"
#include "toolkit/key_guard/win32/return_to_screen_notifications.h"
#include "toolkit/window/win32/window.h"

#include <cstdint>
#include <optional>

namespace tavmoor::toolkit::win32 {
namespace {

bool keyDown(int key) { return GetKeyState(key) < 0; }

// Bit 30 of a key message's lParam: the key was already down before it.
bool isRepeat(LPARAM lParam) { return (lParam & (LPARAM{1} << 30)) != 0; }

// A key message of a key with which a focused button is pressed, as the key
// guard reads it: stamped with the tick count when it was typed.
std::optional<KeyEvent> guardedKeyEvent(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) {
        return std::nullopt;
    }
    if (message.wParam != VK_SPACE && message.wParam != VK_RETURN) {
        return std::nullopt;
    }
    const GuardedKey key = message.wParam == VK_SPACE ? GuardedKey::space : GuardedKey::enter;
    const KeyStroke stroke = message.message == WM_KEYUP ? KeyStroke::release
                             : isRepeat(message.lParam)  ? KeyStroke::repeat
                                                         : KeyStroke::press;
    return KeyEvent{key, stroke, static_cast<std::uint32_t>(message.time)};
}

} // namespace

bool Window::preTranslate(const MSG& message) {
    if (!exists()) {
        return false;
    }
    if (keyGuarded(message)) {
        return true;
    }
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    switch (message.wParam) {
    case VK_ESCAPE:
        if (!layout_.escCloses) {
            return false;
        }
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
        return true;
    case VK_TAB:
        if (keyDown(VK_CONTROL) || keyDown(VK_MENU)) {
            return false;
        }
        moveFocusByKeyboard(keyDown(VK_SHIFT) ? -1 : 1);
        return true;
    case VK_RETURN: return onEnter(message);
    default: return false;
    }
}

// A key is judged by its press, stamped with the tick count when it was
// typed: one typed while the window opened is as early as one typed at once.
// Once its press was swallowed, its auto-repeats and its release go too, so
// a key held from before the window opened never reaches the control; and
// so do those of a key that was down when the guard started over.
bool Window::keyGuarded(const MSG& message) {
    const auto event = guardedKeyEvent(message);
    if (!event) {
        return false;
    }
    const auto focused = focusedControl();
    return keyGuard_.ignores(*event, focused ? controls_[*focused].keyGuardMs : 0);
}

void Window::restartKeyGuards() {
    if (keyGuard_.restart(GetTickCount())) {
        letGoWithoutClick();
    }
}

// A key cut off by a restart may have pushed a guarded button already (a
// button is pushed by Space going down and clicked as it comes up): the
// button is let go as when it loses the mouse capture it took, with no
// click, and its release will not reach it.
void Window::letGoWithoutClick() {
    for (const Control& control : controls_) {
        if (control.keyGuardMs <= 0 || control.handle == nullptr) {
            continue;
        }
        if ((SendMessageW(control.handle, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0) {
            SendMessageW(control.handle, BM_SETSTATE, FALSE, 0);
        }
        if (GetCapture() == control.handle && ReleaseCapture() == FALSE) {
            base::traceLastError("ReleaseCapture", "a guarded button let go");
        }
    }
}

// A control that takes Enter itself gets it; else a focused default push
// button is clicked; else, with Enter-moves-focus on, the focus moves on as
// for Tab. Enter goes no further in any case, so a one-line edit box does not beep.
bool Window::onEnter(const MSG& message) {
    if (HWND focus = GetFocus(); focus != nullptr && IsChild(hwnd_, focus)) {
        const auto code = SendMessageW(focus, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&message));
        if ((code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0) {
            return false;
        }
        if ((code & DLGC_DEFPUSHBUTTON) != 0) {
            SendMessageW(focus, BM_CLICK, 0, 0);
            return true;
        }
    }
    if (enterMovesFocus_) {
        moveFocusByKeyboard(1);
    }
    return true;
}

// The keyboard is in use: as a dialog does, the window is told to show the
// focus rectangle, which Windows hides until then when the user chose "show
// keyboard cues only when using the keyboard". A mouse user sees none.
void Window::moveFocusByKeyboard(int step) {
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    moveFocus(step);
}

void Window::moveFocus(int step) {
    std::vector<std::size_t> order;
    for (const std::size_t index : tabOrder(layout_.controls)) {
        const HWND handle = controls_[index].handle;
        if (handle != nullptr && IsWindowVisible(handle) && IsWindowEnabled(handle)) {
            order.push_back(index);
        }
    }
    if (const auto next = nextInTabOrder(order, focusedControl(), step)) {
        focusControl(*next);
    }
}

std::optional<std::size_t> Window::focusedControl() const {
    for (HWND focus = GetFocus(); focus != nullptr && focus != hwnd_; focus = GetParent(focus)) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i].handle == focus) {
                return i;
            }
        }
    }
    return std::nullopt;
}

// As in a dialog, an edit box reached by the keyboard has its text selected.
void Window::focusControl(std::size_t index) {
    const Control& control = controls_[index];
    SetFocus(control.handle);
    if (control.layout->kind == ControlKind::editBox && GetFocus() == control.handle) {
        SendMessageW(control.handle, EM_SETSEL, 0, -1);
    }
}

// Activated other than by a click on it (the window in front of it closed,
// Alt+Tab, a wake from sleep, a program that brought it forward, a second
// load), the window takes the keyboard from wherever the user was typing:
// its key guards start over, as when it was shown. A click on it is meant:
// the guards are left as they are.
void Window::onActivate(WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case WA_INACTIVE:
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(hwnd_, focus)) {
            lastFocus_ = focus;
        }
        break;
    case WA_ACTIVE: restartKeyGuards(); break;
    default: break;
    }
}

// A window with a key guard hears when the person comes back to the screen:
// it may have stayed active all the while, and a key that wakes the screen
// or lights it after an unlock must not press its control. A guard set again
// tries again what Windows refused before.
void Window::setKeyGuard(Control& control, int milliseconds) {
    control.keyGuardMs = milliseconds;
    if (milliseconds <= 0) {
        return;
    }
    if (returnToScreen_) {
        returnToScreen_->retry();
    } else {
        returnToScreen_ = std::make_unique<ReturnToScreenNotifications>(hwnd_);
    }
}

// The window itself got the focus (on activation): hand it to the control
// that had it last, or to the first control in tab order.
void Window::onSetFocus() {
    if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_) && IsWindowVisible(lastFocus_) &&
        IsWindowEnabled(lastFocus_)) {
        SetFocus(lastFocus_);
        return;
    }
    moveFocus(1);
}

} // namespace tavmoor::toolkit::win32
