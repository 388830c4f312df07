// Helper of run_in_own_prefix.sh, which watches from outside the prefix:
//   power_probe bystander FOLDER       a window that refuses every end-of-
//                                      session query; only a forced request
//                                      ends it. Writes FOLDER\bystander-ready.
//   power_probe click BUTTON FOLDER    starts Tavmoor.exe (TAVMOOR_EXE) in
//                                      FOLDER, clicks 关机 or 重启 (BUTTON:
//                                      poweroff or restart) and writes
//                                      FOLDER\clicked; if it is still alive
//                                      15 s later, writes FOLDER\survived.
//   power_probe countdown FOLDER       starts Tavmoor.exe in FOLDER set for
//                                      22:00 written "22" and "00" (so the
//                                      reminder opens, the exact-time trigger
//                                      never matches) on a fake clock just
//                                      before; writes FOLDER\opened once the
//                                      reminder is open, and leaves it alone;
//                                      FOLDER\survived if alive 60 s later.
// Exit codes: 0 bystander timed out, 1 survived the click, 2 bad use or no
// main window.
#include "../running_tavmoor.h"
#include "reminder_window.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using tavmoor::blackbox::pause;
using tavmoor::blackbox::RunningTavmoor;

// Control identifiers of the main window: the layout index plus one.
constexpr int kRestartButton = 1;  // 按钮3 "重启"
constexpr int kPowerOffButton = 2; // 按钮2 "关机"

void mark(const fs::path& folder, const wchar_t* name) {
    std::ofstream{folder / name} << "1";
}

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

int countdown(const fs::path& folder) {
    std::ofstream{folder / L"1.txt"} << "22";
    std::ofstream{folder / L"2.txt"} << "00";
    RunningTavmoor tavmoor(folder);
    const HWND main = tavmoor.mainWindow();
    if (main == nullptr || tavmoor::blackbox::waitForReminder(main, 40s) == nullptr) {
        return 2;
    }
    mark(folder, L"opened");
    pause(60s);
    mark(folder, L"survived");
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"bystander" && argc == 3) {
        return bystander(argv[2]);
    }
    if (mode == L"countdown" && argc == 3) {
        return countdown(argv[2]);
    }
    if (mode == L"click" && argc == 4) {
        return click(argv[2], argv[3]);
    }
    return 2;
}
