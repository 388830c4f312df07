#include "toolkit/tray/win32/window_tray.h"

#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "base/win32/unique.h"
#include "toolkit/tray/tray.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/icons.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace tavmoor::toolkit::win32 {
namespace {

bool runsElevated() {
    base::UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) {
        base::traceLastError("OpenProcessToken", "tray icon");
        return false;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

// A refused request is answered, not reported: the icon retries on its own.
// The trace tells whoever debugs why it is missing (the shell sets no error
// code for every refusal, so it may read 0).
bool notifyShell(DWORD request, NOTIFYICONDATAW& data, std::string_view requestName) {
    if (Shell_NotifyIconW(request, &data)) {
        return true;
    }
    base::traceLastError("Shell_NotifyIconW " + std::string{requestName}, "tray icon");
    return false;
}

// The first record layout, which every shell understands.
NOTIFYICONDATAW record(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    return data;
}

NOTIFYICONDATAW recordWithIcon(HWND window, HICON icon, std::string_view tooltip) {
    NOTIFYICONDATAW data = record(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = icon;
    // 62 GBK bytes are at most 62 UTF-16 units; the field holds 64.
    const std::wstring tip = base::toWide(tooltip);
    std::copy_n(tip.begin(), std::min<std::size_t>(tip.size(), std::size(data.szTip) - 1), data.szTip);
    return data;
}

HICON asIcon(IconHandle icon) { return reinterpret_cast<HICON>(icon); }

} // namespace

TraySystem systemTray() {
    return {runsElevated,
            [](HWND window, UINT message) { ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr); },
            dpiOfNotificationArea};
}

WindowTray::WindowTray(HWND window, TraySystem system)
    : window_(window), system_(std::move(system)), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
    // An elevated process gets no messages from a lower integrity level
    // (Explorer's, or a second start's) unless it lets them through.
    if (system_.runsElevated()) {
        for (const unsigned message : messagesFromLowerLevels(taskbarCreated_)) {
            if (message != 0) {
                system_.letThrough(window_, message);
            }
        }
    }
}

bool WindowTray::handleMessage(UINT message, WPARAM wParam) {
    if (message == WM_SETTINGCHANGE || message == WM_DISPLAYCHANGE) {
        // The small-icon size may be among what changed.
        icon_.sizeMayHaveChanged();
        return false;
    }
    if (message == WM_TIMER && wParam == kTrayRetryTimerId) {
        icon_.retry();
        return true;
    }
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        icon_.taskbarCreated();
        return true;
    }
    return false;
}

// The icon is sized for the notification area's monitor, which need not be
// the window's: the taskbar may stay on a 100 % screen while the window is
// dragged to a 150 % one. At 100 % the notification area shows the 16-pixel
// image that the tray's choice rule gives. At a larger scale it asks for a
// larger icon: the image nearest to that size is taken (scaled down from the
// next larger one), so the icon stays crisp instead of being stretched from
// 16 pixels.
IconHandle WindowTray::makeIcon(Bytes icoFile) {
    const int size = iconSize();
    UniqueIcon icon = size == kTrayWidths[0] ? UniqueIcon{} : iconFromIcoFile(icoFile, size);
    if (!icon) {
        icon = trayIconFromIcoFile(icoFile);
    }
    return reinterpret_cast<IconHandle>(icon.release());
}

int WindowTray::iconSize() const { return systemMetric(SM_CXSMICON, system_.notificationAreaDpi()); }

void WindowTray::destroyIcon(IconHandle icon) { DestroyIcon(asIcon(icon)); }

bool WindowTray::add(IconHandle icon, std::string_view tooltip) {
    NOTIFYICONDATAW data = recordWithIcon(window_, asIcon(icon), tooltip);
    return notifyShell(NIM_ADD, data, "NIM_ADD");
}

bool WindowTray::modify(IconHandle icon, std::string_view tooltip) {
    NOTIFYICONDATAW data = recordWithIcon(window_, asIcon(icon), tooltip);
    return notifyShell(NIM_MODIFY, data, "NIM_MODIFY");
}

bool WindowTray::remove() {
    NOTIFYICONDATAW data = record(window_);
    return notifyShell(NIM_DELETE, data, "NIM_DELETE");
}

void WindowTray::setRetryTimer(bool running) {
    if (running) {
        if (SetTimer(window_, kTrayRetryTimerId, TrayIcon::kRetryMilliseconds, nullptr) == 0) {
            base::traceLastError("SetTimer", "tray retry");
        }
    } else {
        KillTimer(window_, kTrayRetryTimerId);
    }
}

} // namespace tavmoor::toolkit::win32
