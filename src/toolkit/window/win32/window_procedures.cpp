// The window procedures: each finds the toolkit window a message is for and
// hands the message to it, holding the window alive until it has returned.
#include "toolkit/window/win32/window.h"

#include "toolkit/constants.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tavmoor::toolkit::win32 {

// The window object travels in CREATESTRUCT::lpCreateParams and is kept in
// GWLP_USERDATA; every message is forwarded to it.
LRESULT CALLBACK Window::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        if (auto* created = static_cast<Window*>(create->lpCreateParams)) {
            created->attach(hwnd);
        }
    }
    Window* window = fromHandle(hwnd);
    if (window == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Keeps the window alive while one of its own handlers destroys it.
    const auto keepAlive = window->shared_from_this();
    return window->handleMessage(message, wParam, lParam);
}

// A timer is a hidden child window of its window (or of a group box in it);
// its ticks go to the window.
LRESULT CALLBACK Window::timerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
        if (Window* window = fromHandle(GetAncestor(hwnd, GA_ROOT))) {
            const auto keepAlive = window->shared_from_this();
            window->handleTimer(hwnd);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Window::hookedProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = fromHandle(hwnd);
    if (window == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    const auto keepAlive = window->shared_from_this();
    return window->handleHookedMessage(message, wParam, lParam);
}

Window* Window::fromHandle(HWND hwnd) {
    if (hwnd == nullptr) {
        return nullptr;
    }
    // Compared as it was registered, character for character: every timer
    // tick comes through here, and lstrcmpW would compare by the locale's
    // rules, at many times the cost.
    wchar_t name[64]{};
    const int length = GetClassNameW(hwnd, name, 64);
    if (std::wstring_view{name, static_cast<std::size_t>(std::max(length, 0))} != kWindowClass) {
        return nullptr;
    }
    return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

} // namespace tavmoor::toolkit::win32
