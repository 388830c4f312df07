// The display scale a window is drawn at, and the system's metrics at a
// scale. The program declares itself per-monitor aware, so Windows does not
// stretch its windows: it tells each window its monitor's DPI instead.
#pragma once

#include "toolkit/dpi_scale.h"

#include <windows.h>

namespace tavmoor::toolkit::win32 {

// The DPI of the monitor the window is on; the system DPI on a Windows that
// predates per-monitor scaling of windows.
int dpiOfWindow(HWND window);

// The monitor the notification area is on: the taskbar's (`taskbar` is
// Explorer's Shell_TrayWnd), or the primary monitor when there is no taskbar.
HMONITOR notificationAreaMonitor(HWND taskbar);

// The DPI of that monitor for the taskbar there is now; the system DPI on a
// Windows that predates per-monitor scaling.
int dpiOfNotificationArea();

// The DPI the system itself was started at (that of its stock objects).
int systemDpi();

// The frame that windows of this style get at `dpi`: its width (left plus
// right edge) and its height (caption and edges).
Size frameSize(DWORD style, DWORD exStyle, bool hasMenu, int dpi);

// GetSystemMetrics at `dpi`.
int systemMetric(int index, int dpi);

} // namespace tavmoor::toolkit::win32
