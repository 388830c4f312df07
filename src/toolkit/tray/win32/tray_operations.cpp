// The tray on the toolkit's side: the toolkit's tray operations, passed on
// to the window they name, and a window's tray icon, its tray events and the
// menu at the tray.
#include "toolkit/geometry.h"
#include "toolkit/tray/tray.h"
#include "toolkit/tray/win32/tray_menu.h"
#include "toolkit/win32/win32_toolkit.h"
#include "toolkit/window/win32/window.h"

namespace tavmoor::toolkit::win32 {

void Window::setTrayIcon(IcoSource icoFile, std::string_view tooltip) {
    if (!tray_) {
        tray_ = std::make_unique<WindowTray>(hwnd_);
    }
    tray_->set(icoFile, tooltip);
}

void Window::popUpMenuAtTray(std::size_t topIndex) { popUpAtTray(hwnd_, layout_.menu, topIndex, menuChecks_); }

// The tray callback becomes the tray event; TaskbarCreated and the retry
// timer go to the tray icon. None for any other message.
std::optional<LRESULT> Window::handleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTrayCallbackMessage) {
        const auto event = trayEventCode(static_cast<std::uintptr_t>(lParam));
        const TrayHandler handler = host_.handlers(layout_).trayEvent;
        if (event && handler && !creating_ && !host_.ending()) {
            handler(*event);
        }
        return 0;
    }
    if (tray_ && tray_->handleMessage(message, wParam)) {
        return 0;
    }
    return std::nullopt;
}

void Win32Toolkit::setTrayIcon(const WindowLayout& window, IcoSource icoFile, const Text& tooltip) {
    if (Window* loaded = find(window)) {
        loaded->setTrayIcon(icoFile, tooltip);
    }
}

void Win32Toolkit::popUpMenuAtTray(const WindowLayout& window, std::string_view menu) {
    Window* loaded = find(window);
    const auto item = findMenuItem(window.menu, menu);
    if (loaded != nullptr && item) {
        const auto keepAlive = loaded->shared_from_this();
        loaded->popUpMenuAtTray(*item);
    }
}

HICON Win32Toolkit::trayIcon(const WindowLayout& window) const {
    const Window* loaded = find(window);
    return loaded ? loaded->trayIcon() : nullptr;
}

} // namespace tavmoor::toolkit::win32
