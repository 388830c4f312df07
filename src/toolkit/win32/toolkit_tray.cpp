// The toolkit's tray operations.
#include "toolkit/geometry.h"
#include "toolkit/win32/win32_toolkit.h"

namespace tavmoor::toolkit::win32 {

void Win32Toolkit::setTrayIcon(const WindowLayout& window, Bytes icoFile, const Text& tooltip) {
    // A window that is not loaded, or whose window is already gone, is passed over silently.
    if (Window* loaded = find(window)) {
        loaded->setTrayIcon(icoFile, tooltip);
    }
}

void Win32Toolkit::popUpMenuAtTray(const WindowLayout& window, std::string_view menu) {
    Window* loaded = find(window);
    const auto item = findMenuItem(window.menu, menu);
    if (loaded != nullptr && item) {
        // The shared owner keeps the Window alive through the popup, even if unload erases it from
        // loaded_ meanwhile.
        const auto keepAlive = loaded->shared_from_this();
        loaded->popUpMenuAtTray(*item);
    }
}

HICON Win32Toolkit::trayIcon(const WindowLayout& window) const {
    const Window* loaded = find(window);
    // Null also when the window is not loaded.
    return loaded ? loaded->trayIcon() : nullptr;
}

} // namespace tavmoor::toolkit::win32
