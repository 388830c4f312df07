// Clicks Tavmoor's tray icon the way the shell reports a left click: waits
// (up to 30 s) for the program's main window, then posts it the tray
// callback with WM_LBUTTONUP. Used by tools/run.sh, whose screenshot then
// shows the window opened from the tray.
#include "layouts/layouts.h"
#include "toolkit/constants.h"

#include <windows.h>

#include <cstdio>

int main() {
    using namespace tavmoor::toolkit;
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (HWND main = FindWindowW(kWindowClass, tavmoor::layouts::kProgramNameWide)) {
            PostMessageW(main, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP);
            return 0;
        }
        Sleep(100);
    }
    std::fputs("Tavmoor's main window did not appear\n", stderr);
    return 1;
}
