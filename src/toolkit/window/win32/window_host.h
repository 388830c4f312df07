// What a loaded window needs of the toolkit that owns it, and no more: the
// handlers bound to its layout, the module instance, whether the program is
// ending, the one-at-a-time rule of lost-focus handlers, the key guards of
// its sibling windows, and its unloading.
// Win32Toolkit is the host; the window never sees the rest of it.
#pragma once

#include "toolkit/layout.h"
#include "toolkit/toolkit.h"

#include <windows.h>

#include <map>
#include <string>

namespace tavmoor::toolkit::win32 {

class Window;

// Handlers bound to one layout; they outlive every loaded instance of it.
struct Handlers {
    Action created;
    Action moved;
    Action sizeChanged;
    Action destroyed;
    CloseQuery closeQuery;
    TrayHandler trayEvent;
    std::map<std::string, Action, std::less<>> clicked;
    std::map<std::string, Action, std::less<>> lostFocus;
    std::map<std::string, Action, std::less<>> tick;
    std::map<std::string, Action, std::less<>> menuSelected;
};

class WindowHost {
public:
    virtual HINSTANCE instance() const = 0;
    virtual Handlers& handlers(const WindowLayout& window) = 0;
    // Events stop at once when the program is ending.
    virtual bool ending() const = 0;
    // Runs a lost-focus handler; while it runs (its message box open, its own
    // focus moves) no other lost-focus event is raised.
    virtual void runLostFocusHandler(const Action& handler) = 0;
    virtual bool lostFocusRunning() const = 0;
    // The person may be back at the screen (return_to_screen_notifications.h): the key
    // guards of every window start over.
    virtual void restartKeyGuards() = 0;
    // The window's last message has come: the host lets it go.
    virtual void unload(const Window& window) = 0;

protected:
    ~WindowHost() = default;
};

} // namespace tavmoor::toolkit::win32
