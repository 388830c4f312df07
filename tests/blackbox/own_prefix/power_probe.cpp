// Helper of power_off_rounds.sh, which watches from outside the prefix:
//   power_probe bystander FOLDER       a window that refuses every end-of-
//                                      session query; only a forced request
//                                      ends it. Writes FOLDER\bystander-ready.
//   power_probe click BUTTON FOLDER    starts Tavmoor.exe (TAVMOOR_EXE) in
//                                      FOLDER, clicks 关机 or 重启 (BUTTON:
//                                      poweroff or restart) and writes
//                                      FOLDER\clicked; if it is still alive
//                                      15 s later, writes FOLDER\survived.
//   power_probe countdown FOLDER [HOUR MINUTE]
//                                      starts Tavmoor.exe in FOLDER set for
//                                      HOUR and MINUTE (by default 22:00
//                                      written "22" and "00": the reminder
//                                      opens at 21:59:30 and its countdown
//                                      asks a second before the set minute
//                                      would), on whatever clock the script
//                                      gives it; writes FOLDER\started once
//                                      the main window is there, FOLDER\opened
//                                      once the reminder is open, and leaves
//                                      it alone; FOLDER\survived if alive 60 s
//                                      later.
//   power_probe shown FOLDER          as countdown, set for 22:00, with the
//                                      main window opened from the tray
//                                      first; writes FOLDER\shown once it is
//                                      on screen.
//   power_probe overdue FOLDER HOUR MINUTE
//                                      as countdown, then waits up to 90 s for
//                                      the reminder to close by itself (the
//                                      script moves the clock past its set
//                                      time) and writes FOLDER\closed; alive
//                                      40 s after that, FOLDER\survived.
//   power_probe type FOLDER            starts Tavmoor.exe in FOLDER set for
//                                      21:05, on a clock a little after 22:05,
//                                      and types 22 into its hour field with
//                                      the keyboard; writes FOLDER\opened once
//                                      the reminder is open, closes it with
//                                      Esc, writes FOLDER\closed, and
//                                      FOLDER\survived if alive 60 s later.
//   power_probe esc DELAY_MS FOLDER HOUR MINUTE
//                                      starts Tavmoor.exe in FOLDER set for
//                                      HOUR and MINUTE, on the clock the script
//                                      gives it; once the reminder is on
//                                      screen writes FOLDER\opened, DELAY_MS
//                                      later presses Esc, and once the
//                                      reminder is gone writes FOLDER\closed;
//                                      FOLDER\survived if alive 60 s later.
//   power_probe space DELAY_MS FOLDER  starts Tavmoor.exe in FOLDER set for
//                                      22:00, on the clock the script gives
//                                      it; once the reminder is on screen
//                                      writes FOLDER\opened, and DELAY_MS
//                                      later writes FOLDER\pressed and types
//                                      Space (the focus is on 立即关机). If
//                                      the reminder is still there and its
//                                      count has gone on 3 s later, writes
//                                      FOLDER\counting; FOLDER\survived if
//                                      alive 40 s later.
// Exit codes: 0 bystander timed out, 1 survived the click, 2 bad use or no
// main window.
#include "../../support/real_input.h"
#include "../running_tavmoor.h"
#include "reminder_window.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using tavmoor::blackbox::pause;
using tavmoor::blackbox::RunningTavmoor;
using tavmoor::blackbox::textOf;

// Control identifiers of the main window: the layout index plus one.
constexpr int kRestartButton = 1;  // 按钮3 "重启"
constexpr int kPowerOffButton = 2; // 按钮2 "关机"

void mark(const fs::path& folder, const wchar_t* name) { std::ofstream{folder / name} << "1"; }

LRESULT CALLBACK bystanderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) {
        return FALSE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int bystander(const fs::path& folder) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = bystanderProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TavmoorBystander";
    RegisterClassW(&windowClass);
    CreateWindowW(L"TavmoorBystander", L"bystander", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                  windowClass.hInstance, nullptr);
    mark(folder, L"bystander-ready");
    pause(120s);
    return 0;
}

int click(const std::wstring& button, const fs::path& folder) {
    const int id = button == L"poweroff" ? kPowerOffButton : button == L"restart" ? kRestartButton : 0;
    if (id == 0) {
        return 2;
    }
    RunningTavmoor tavmoor(folder);
    const HWND main = tavmoor.mainWindow();
    const HWND target = main ? GetDlgItem(main, id) : nullptr;
    if (target == nullptr) {
        return 2;
    }
    ShowWindow(main, SW_SHOWNORMAL);
    SetForegroundWindow(main);
    pause(500ms);
    mark(folder, L"clicked");
    // Posted: the program's answer may be the end of this process too.
    PostMessageW(target, BM_CLICK, 0, 0);
    pause(15s);
    mark(folder, L"survived");
    return 1;
}

void setTime(const fs::path& folder, const std::string& hour, const std::string& minute) {
    std::ofstream{folder / L"1.txt"} << hour;
    std::ofstream{folder / L"2.txt"} << minute;
}

// Marks FOLDER\started once the main window is there and FOLDER\opened once
// the reminder is open; the reminder, or null.
HWND awaitReminder(RunningTavmoor& tavmoor, const fs::path& folder) {
    const HWND main = tavmoor.mainWindow();
    if (main == nullptr) {
        return nullptr;
    }
    mark(folder, L"started");
    const HWND reminder = tavmoor::blackbox::waitForReminder(main, 90s);
    if (reminder != nullptr) {
        mark(folder, L"opened");
    }
    return reminder;
}

int countdown(const fs::path& folder, const std::string& hour, const std::string& minute) {
    setTime(folder, hour, minute);
    RunningTavmoor tavmoor(folder);
    if (awaitReminder(tavmoor, folder) == nullptr) {
        return 2;
    }
    pause(60s);
    mark(folder, L"survived");
    return 1;
}

// As countdown for 22:00, with the main window opened from the tray first, as
// a user opens it; FOLDER\shown once it is on screen.
int countdownShown(const fs::path& folder) {
    setTime(folder, "22", "00");
    RunningTavmoor tavmoor(folder);
    const HWND main = tavmoor.mainWindow();
    if (main == nullptr) {
        return 2;
    }
    PostMessageW(main, tavmoor::blackbox::kTrayCallback, tavmoor::blackbox::kTrayIconId, WM_LBUTTONUP);
    if (tavmoor::blackbox::waitFor([&] { return IsWindowVisible(main) != FALSE; }, 10s)) {
        mark(folder, L"shown");
    }
    if (awaitReminder(tavmoor, folder) == nullptr) {
        return 2;
    }
    pause(60s);
    mark(folder, L"survived");
    return 1;
}

int overdue(const fs::path& folder, const std::string& hour, const std::string& minute) {
    setTime(folder, hour, minute);
    RunningTavmoor tavmoor(folder);
    const HWND reminder = awaitReminder(tavmoor, folder);
    if (reminder == nullptr) {
        return 2;
    }
    if (!tavmoor::blackbox::waitFor([&] { return !IsWindow(reminder); }, 90s)) {
        return 2;
    }
    mark(folder, L"closed");
    pause(40s);
    mark(folder, L"survived");
    return 0;
}

// Types into the hour field as a person does: a click into it, the old
// text deleted and the new one typed, key by key.
bool typeHour(HWND main, const std::vector<WORD>& keys) {
    using namespace tavmoor::testing_input;
    const HWND hour = GetDlgItem(main, tavmoor::blackbox::kHourField);
    ShowWindow(main, SW_SHOWNORMAL);
    SetForegroundWindow(main);
    pause(500ms);
    moveCursorToCentreOf(hour);
    bool typed = leftClick();
    pause(200ms);
    typed = typed && pressKey(VK_END);
    for (int i = 0; i < 4; ++i) {
        typed = typed && pressKey(VK_BACK);
    }
    for (const WORD key : keys) {
        typed = typed && pressKey(key);
    }
    return typed;
}

int typeTheCurrentHour(const fs::path& folder) {
    setTime(folder, "21", "5");
    RunningTavmoor tavmoor(folder);
    const HWND main = tavmoor.mainWindow();
    if (main == nullptr || !typeHour(main, {'2', '2'})) {
        return 2;
    }
    const HWND reminder = tavmoor::blackbox::waitForReminder(main, 5s);
    if (reminder == nullptr) {
        return 2;
    }
    mark(folder, L"opened");
    pause(1500ms);
    tavmoor::testing_input::pressKey(VK_ESCAPE);
    if (!tavmoor::blackbox::waitFor([&] { return !IsWindow(reminder); }, 5s)) {
        return 2;
    }
    mark(folder, L"closed");
    // The program runs on: closed, the late reminder cancels nothing.
    pause(60s);
    mark(folder, L"survived");
    return 1;
}

// Space typed a while after the reminder came on screen, at the keyboard
// focus that the reminder holds: what a person typing elsewhere does.
int spaceAfter(const fs::path& folder, int delayMs) {
    using tavmoor::blackbox::kCountLabel;
    setTime(folder, "22", "00");
    RunningTavmoor tavmoor(folder);
    const HWND main = tavmoor.mainWindow();
    if (main == nullptr) {
        return 2;
    }
    const HWND reminder = tavmoor::blackbox::waitForReminder(main, 90s);
    if (reminder == nullptr || !tavmoor::blackbox::waitFor([&] { return IsWindowVisible(reminder) != FALSE; }, 5s)) {
        return 2;
    }
    mark(folder, L"opened");
    pause(std::chrono::milliseconds(delayMs));
    const std::wstring countBefore = textOf(GetDlgItem(reminder, kCountLabel));
    mark(folder, L"pressed");
    if (!tavmoor::testing_input::pressKey(VK_SPACE)) {
        return 2;
    }
    pause(3s);
    const std::wstring countAfter = textOf(GetDlgItem(reminder, kCountLabel));
    if (IsWindow(reminder) && !countAfter.empty() && countAfter != countBefore) {
        mark(folder, L"counting");
    }
    pause(40s);
    mark(folder, L"survived");
    return 1;
}

// Esc pressed at the reminder a while after it came on screen, as a person
// closes it: a real key, at the keyboard focus the reminder holds.
int escapeAfter(const fs::path& folder, int delayMs, const std::string& hour, const std::string& minute) {
    setTime(folder, hour, minute);
    RunningTavmoor tavmoor(folder);
    const HWND main = tavmoor.mainWindow();
    if (main == nullptr) {
        return 2;
    }
    mark(folder, L"started");
    const HWND reminder = tavmoor::blackbox::waitForReminder(main, 90s);
    if (reminder == nullptr || !tavmoor::blackbox::waitFor([&] { return IsWindowVisible(reminder) != FALSE; }, 5s)) {
        return 2;
    }
    mark(folder, L"opened");
    pause(std::chrono::milliseconds(delayMs));
    SetForegroundWindow(reminder);
    if (!tavmoor::testing_input::pressKey(VK_ESCAPE)) {
        return 2;
    }
    if (!tavmoor::blackbox::waitFor([&] { return !IsWindow(reminder); }, 5s)) {
        return 2;
    }
    mark(folder, L"closed");
    pause(60s);
    mark(folder, L"survived");
    return 1;
}

// Hours and minutes are ASCII digits.
std::string ascii(const wchar_t* text) {
    const std::wstring wide = text;
    return {wide.begin(), wide.end()};
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"bystander" && argc == 3) {
        return bystander(argv[2]);
    }
    if (mode == L"countdown" && argc == 3) {
        return countdown(argv[2], "22", "00");
    }
    if (mode == L"countdown" && argc == 5) {
        return countdown(argv[2], ascii(argv[3]), ascii(argv[4]));
    }
    if (mode == L"shown" && argc == 3) {
        return countdownShown(argv[2]);
    }
    if (mode == L"overdue" && argc == 5) {
        return overdue(argv[2], ascii(argv[3]), ascii(argv[4]));
    }
    if (mode == L"space" && argc == 4) {
        return spaceAfter(argv[3], _wtoi(argv[2]));
    }
    if (mode == L"esc" && argc == 6) {
        return escapeAfter(argv[3], _wtoi(argv[2]), ascii(argv[4]), ascii(argv[5]));
    }
    if (mode == L"type" && argc == 3) {
        return typeTheCurrentHour(argv[2]);
    }
    if (mode == L"click" && argc == 4) {
        return click(argv[2], argv[3]);
    }
    return 2;
}
