// Real mouse and keyboard input for tests that drive windows as a person
// does: it goes through Windows' input queue, so focus changes, capture and
// activation happen as they would for a user. Header-only, shared by the
// toolkit tests and the black-box tests.
#pragma once

#include <windows.h>

#include <vector>

namespace tavmoor::testing_input {

// Puts the mouse pointer on the middle of `window`.
inline void moveCursorToCentreOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A left click where the pointer is; false when Windows did not take it.
inline bool leftClick() {
    INPUT click[2]{};
    click[0].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].type = INPUT_MOUSE;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, click, sizeof(INPUT)) == 2;
}

// The pointer moved to `at` (screen coordinates) and a left click there, in
// one batch of input: no pointer motion still queued from before can come
// between them, which a move with SetCursorPos cannot promise under Wine.
inline bool leftClickAt(POINT at) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input[3]{};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dx = MulDiv(at.x, 65536, width) + 1;
    input[0].mi.dy = MulDiv(at.y, 65536, height) + 1;
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[2].type = INPUT_MOUSE;
    input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(3, input, sizeof(INPUT)) == 3;
}

// The same on the middle of `window`.
inline bool leftClickOnCentreOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return leftClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// A key pressed and released, with Alt held or not.
inline bool pressKey(WORD key, bool alt = false) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (alt) {
        add(VK_MENU, 0);
    }
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (alt) {
        add(VK_MENU, KEYEVENTF_KEYUP);
    }
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

// A key going down, or coming up, alone: a key held across something the
// test does meanwhile. A second down before the up is an auto-repeat.
inline bool sendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return SendInput(1, &input, sizeof(INPUT)) == 1;
}

// Where the calling thread's mouse moves go, as a mouse hook sees them taken
// from the queue. Under Wine a click can land where the pointer was before
// its move was handled; a test moves the pointer, pumps until arrivedAt()
// the control, and clicks with leftClick(), which does not move it again.
class PointerArrival {
public:
    PointerArrival() : hook_(SetWindowsHookExW(WH_MOUSE, &PointerArrival::seen, nullptr, GetCurrentThreadId())) {
        target() = nullptr;
    }
    PointerArrival(const PointerArrival&) = delete;
    PointerArrival& operator=(const PointerArrival&) = delete;
    ~PointerArrival() {
        if (hook_ != nullptr) {
            UnhookWindowsHookEx(hook_);
        }
    }
    bool hooked() const { return hook_ != nullptr; }
    // Forgets where the last move went.
    void reset() { target() = nullptr; }
    // Whether the last mouse move taken from the queue went to `window`.
    bool arrivedAt(HWND window) const { return target() == window; }

private:
    static HWND& target() {
        static HWND last = nullptr;
        return last;
    }
    static LRESULT CALLBACK seen(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && wParam == WM_MOUSEMOVE) {
            target() = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->hwnd;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};

} // namespace tavmoor::testing_input
