// A window's icon in the notification area, through Shell_NotifyIconW: the
// shell side of TrayIcon, the TaskbarCreated broadcast and the retry timer.
#pragma once

#include "toolkit/tray/tray_icon.h"

#include <windows.h>

#include <functional>
#include <string_view>

namespace tavmoor::toolkit::win32 {

// What a window's tray asks of the system, apart so that a test can play an
// elevated process or a taskbar on a monitor of another scale.
struct TraySystem {
    // Whether this process runs elevated.
    std::function<bool()> runsElevated;
    // Lets `message` through to `window` from lower integrity levels.
    std::function<void(HWND window, UINT message)> letThrough;
    // The scale of the monitor the notification area is on.
    std::function<int()> notificationAreaDpi;
};
TraySystem systemTray();

class WindowTray final : private NotifyArea {
public:
    explicit WindowTray(HWND window, TraySystem system = systemTray());
    WindowTray(const WindowTray&) = delete;
    WindowTray& operator=(const WindowTray&) = delete;
    ~WindowTray() override = default;

    void set(IcoSource icoFile, std::string_view tooltip) { icon_.set(icoFile, tooltip); }
    void clear() { icon_.set(nullptr, {}); }
    HICON handle() const { return reinterpret_cast<HICON>(icon_.current()); }
    // A display changed its scale: the notification area's may be among them.
    void scaleChanged() { icon_.sizeMayHaveChanged(); }
    // TaskbarCreated and the retry timer; true when the message was one of
    // them. A change of settings or of the display is seen, never used up.
    bool handleMessage(UINT message, WPARAM wParam);

private:
    IconHandle makeIcon(Bytes icoFile) override;
    int iconSize() const override;
    void destroyIcon(IconHandle icon) override;
    bool add(IconHandle icon, std::string_view tooltip) override;
    bool modify(IconHandle icon, std::string_view tooltip) override;
    bool remove() override;
    void setRetryTimer(bool running) override;

    HWND window_;
    TraySystem system_;
    // Broadcast by Explorer when it (re)creates the taskbar, with every icon gone.
    UINT taskbarCreated_;
    TrayIcon icon_{*this};
};

} // namespace tavmoor::toolkit::win32
