/*
 * Answers DPI questions for a window, for the notification area and for the system, and gives
 * frame sizes and system metrics at a chosen DPI. Each newer entry point is looked up once, on
 * first use, and kept in a function-local static. Every function falls back to the system-wide
 * answer when the lookup finds nothing or the call reports 0: systemDpi, AdjustWindowRectEx or
 * GetSystemMetrics. dpiOfNotificationArea finds the taskbar window, maps it to a monitor through
 * notificationAreaMonitor, then asks shcore for that monitor's DPI.
 */
#include "toolkit/win32/dpi.h"

#include "base/win32/system_library.h"

namespace tavmoor::toolkit::win32 {
namespace {

// Windows 10 1607 brought these; earlier systems lack them, so they are looked
// up rather than linked, and the system-wide answers stand in for them.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
// Windows 8.1's, in shcore.dll; MDT_EFFECTIVE_DPI is 0.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// This file calls user32 directly, so GetModuleHandleW finds it without loading it again; callers
// read an empty result as the cue to fall back.
template <typename Function>
Function user32Function(const char* name) {
    return base::libraryFunction<Function>(GetModuleHandleW(L"user32.dll"), name);
}

} // namespace

HMONITOR notificationAreaMonitor(HWND taskbar) {
    // Point (0,0) always lies on the primary monitor, and both branches default to the primary
    // monitor, so a monitor is found either way.
    return taskbar != nullptr ? MonitorFromWindow(taskbar, MONITOR_DEFAULTTOPRIMARY)
                              : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

int dpiOfNotificationArea() {
    // Loaded once and kept for the life of the process.
    static const auto getDpiForMonitor =
        base::libraryFunction<GetDpiForMonitorFn>(base::loadSystemLibrary(L"shcore.dll"), "GetDpiForMonitor");
    // The taskbar is looked up on every call rather than cached, so a taskbar that Explorer
    // recreated or moved to another monitor is found.
    const HMONITOR monitor = notificationAreaMonitor(FindWindowW(L"Shell_TrayWnd", nullptr));
    UINT dpiX = 0;
    UINT dpiY = 0;
    // A zero dpiY counts as a failure, like a failed HRESULT; for example, a taskbar on a 150%
    // monitor answers 144.
    if (getDpiForMonitor && monitor && SUCCEEDED(getDpiForMonitor(monitor, 0, &dpiX, &dpiY)) && dpiY != 0) {
        return static_cast<int>(dpiY);
    }
    return systemDpi();
}

int dpiOfWindow(HWND window) {
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
    // GetDpiForWindow reports 0 for a handle it rejects, and that case also takes the system DPI.
    return dpi != 0 ? static_cast<int>(dpi) : systemDpi();
}

int systemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kLayoutDpi;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    // A failed GetDC or a non-positive LOGPIXELSY both give kLayoutDpi.
    return dpi > 0 ? dpi : kLayoutDpi;
}

Size frameSize(DWORD style, DWORD exStyle, bool hasMenu, int dpi) {
    static const auto adjust = user32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    // The rectangle starts empty at the origin, so after adjustment left and top hold minus the
    // edges and right and bottom hold plus them; for example {-8,-31,8,8} gives a frame of 16 by
    // 39.
    RECT r{0, 0, 0, 0};
    if (adjust) {
        adjust(&r, style, hasMenu, exStyle, static_cast<UINT>(dpi));
    } else {
        // This fallback takes no DPI, so the frame comes out at the system DPI.
        AdjustWindowRectEx(&r, style, hasMenu, exStyle);
    }
    return {r.right - r.left, r.bottom - r.top};
}

int systemMetric(int index, int dpi) {
    static const auto forDpi = user32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

} // namespace tavmoor::toolkit::win32
