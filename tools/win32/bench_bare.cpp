// The yardstick of tools/bench.sh: the least a tray program of this kind
// does. A hidden window, a one-second timer that writes the date in Chinese
// into a 宋体 label, and an icon in the notification area; nothing else.
// Built twice, without a manifest and with one like Tavmoor.exe's. With
// --check it only prints what it runs with (bench_check.cpp) and ends.
#include "bench_check.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace {

constexpr UINT_PTR kTimer = 1;
constexpr UINT kTrayCallback = WM_APP + 100;

HWND g_label = nullptr;

void showDate() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t text[64];
    std::swprintf(text, 64, L"%d\x5e74%d\x6708%d\x65e5 %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond); // 年 月 日
    SetWindowTextW(g_label, text);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER: showDate(); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    if (std::wcscmp(commandLine, L"--check") == 0) {
        return printRuntimeCheck();
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"TavmoorBenchBare";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Bare", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, 200, 120, nullptr, nullptr, instance, nullptr);
    g_label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 8, 8, 180, 20, window, nullptr, instance,
                              nullptr);
    const HFONT songTi = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"\x5b8b\x4f53"); // 宋体
    SendMessageW(g_label, WM_SETFONT, reinterpret_cast<WPARAM>(songTi), FALSE);
    showDate();
    SetTimer(window, kTimer, 1000, nullptr);

    NOTIFYICONDATAW icon{};
    icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
    icon.hWnd = window;
    icon.uID = 100;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = kTrayCallback;
    icon.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    std::wcscpy(icon.szTip, L"Bare");
    Shell_NotifyIconW(NIM_ADD, &icon);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Shell_NotifyIconW(NIM_DELETE, &icon);
    DeleteObject(songTi);
    return 0;
}
