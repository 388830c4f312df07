// Finding Tavmoor.exe's reminder window and its controls from outside.
#pragma once

#include "../running_tavmoor.h"

#include <windows.h>

#include <string>

namespace tavmoor::blackbox {

// Control identifiers of the reminder window: the layout index plus one.
constexpr int kCancelButton = 1; // 按钮2 "取消关机"
constexpr int kPowerOffNow = 2;  // 按钮1 "立即关机"
constexpr int kCountLabel = 5;   // 提醒关机

// The reminder window of the program that owns `main`, if it is open.
inline HWND reminderOf(HWND main) {
    struct Search {
        DWORD processId = 0;
        HWND window = nullptr;
    } search;
    GetWindowThreadProcessId(main, &search.processId);
    EnumWindows(
        [](HWND window, LPARAM param) {
            auto* found = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == found->processId && textOf(window) == L"提醒关机") {
                found->window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.window;
}

// Waits (pumping) for the reminder window; null if it did not open in time.
inline HWND waitForReminder(HWND main, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    HWND reminder = reminderOf(main);
    while (reminder == nullptr && std::chrono::steady_clock::now() < until) {
        pause(std::chrono::milliseconds(50));
        reminder = reminderOf(main);
    }
    return reminder;
}

} // namespace tavmoor::blackbox
