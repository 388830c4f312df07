// The toolkit over Win32, on the one GUI thread.
#pragma once

#include "toolkit/geometry.h"
#include "toolkit/screen_reader/win32/com_apartment.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/handle.h"
#include "toolkit/window/win32/window.h"
#include "toolkit/window/win32/window_host.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>

namespace tavmoor::toolkit::win32 {

// Implements Toolkit for the program and WindowHost for its windows. Every Toolkit call names a
// window by its WindowLayout, whose address keys both handlers_ and loaded_, and each Window calls
// back through WindowHost to reach its handlers and to report that it has unloaded.
class Win32Toolkit final : public Toolkit, public WindowHost {
public:
    // Records the executable's directory and file name and makes the
    // directory the current directory.
    explicit Win32Toolkit(HINSTANCE instance);
    Win32Toolkit(const Win32Toolkit&) = delete;
    Win32Toolkit& operator=(const Win32Toolkit&) = delete;
    // Destroys every loaded window without posting WM_QUIT.
    ~Win32Toolkit() override;

    HINSTANCE instance() const override { return instance_; }
    const ExecutablePath& executablePath() const { return executablePath_; }

    // The message loop: starts only if a window is loaded; returns the code
    // of WM_QUIT.
    int run();
    // One message through the toolkit's keyboard handling, then to its window.
    void dispatch(MSG& message);
    // Null for a layout that is not loaded or whose window is gone.
    HWND windowHandle(const WindowLayout& window) const;

    // WindowHost
    Handlers& handlers(const WindowLayout& window) override { return handlers_[&window]; }
    // Erases the entry only if it still holds this Window, and posts WM_QUIT when the last one
    // goes after run has started.
    void unload(const Window& window) override;
    void restartKeyGuards() override;
    // True from the destructor or endProgram onwards.
    bool ending() const override { return ending_; }
    // Runs at most one handler at a time; one reached while another runs is dropped.
    void runLostFocusHandler(const Action& handler) override;
    bool lostFocusRunning() const override { return lostFocusRunning_; }

    // Binding works whether the window is loaded or not, and binding again replaces the earlier
    // handler.
    void onCreated(const WindowLayout& window, Action handler) override;
    void onMoved(const WindowLayout& window, Action handler) override;
    void onSizeChanged(const WindowLayout& window, Action handler) override;
    void onDestroyed(const WindowLayout& window, Action handler) override;
    void onCloseQuery(const WindowLayout& window, CloseQuery handler) override;
    void onTrayEvent(const WindowLayout& window, TrayHandler handler) override;
    void onClicked(const WindowLayout& window, std::string_view control, Action handler) override;
    void onLostFocus(const WindowLayout& window, std::string_view control, Action handler) override;
    void onTick(const WindowLayout& window, std::string_view timer, Action handler) override;
    void onMenuSelected(const WindowLayout& window, std::string_view item, Action handler) override;

    // False while the entry remains but its window is already destroyed.
    bool isLoaded(const WindowLayout& window) const override;
    bool visible(const WindowLayout& window) override;
    void setVisible(const WindowLayout& window, bool visible) override;
    PositionState positionState(const WindowLayout& window) override;
    void setPositionState(const WindowLayout& window, PositionState state) override;
    void setAlwaysOnTop(const WindowLayout& window, bool onTop) override;
    IcoSource icon(const WindowLayout& window) override;
    void setEnterMovesFocus(const WindowLayout& window, bool on) override;
    void hookWindowProcedure(const WindowLayout& window, MessageObserver observer) override;

    // These do nothing, or answer an empty text or false, when the window or the named control is
    // not found.
    Text text(const WindowLayout& window, std::string_view control) override;
    void setText(const WindowLayout& window, std::string_view control, const Text& text) override;
    bool checked(const WindowLayout& window, std::string_view checkBox) override;
    void setChecked(const WindowLayout& window, std::string_view checkBox, bool checked) override;
    void setSelectedLength(const WindowLayout& window, std::string_view editBox, int length) override;
    void setTimerPeriod(const WindowLayout& window, std::string_view timer, int milliseconds) override;
    void setFocus(const WindowLayout& window, std::string_view control) override;
    void setKeyGuard(const WindowLayout& window, std::string_view control, int milliseconds) override;
    void announce(const WindowLayout& window, std::string_view control) override;

    bool menuChecked(const WindowLayout& window, std::string_view item) override;
    void setMenuChecked(const WindowLayout& window, std::string_view item, bool checked) override;

    // The caption defaults to kDefaultTitle; the box is task modal unless system modal is asked.
    int messageBox(const Text& text, BoxFlags flags, const std::optional<Text>& title = {}) override;
    bool setControlSkin(SkinScheme scheme) override;
    // An already loaded window is restored or activated instead; for a dialog it returns only
    // after the dialog unloads; false when creation fails.
    bool loadWindow(const WindowLayout& window, const WindowLayout* parent, bool asDialog) override;
    // Deferred: the window is destroyed when its posted message is handled.
    void destroyWindow(const WindowLayout& window) override;
    // Ends the process at once through ExitProcess.
    [[noreturn]] void endProgram(int exitCode) override;
    void setTrayIcon(const WindowLayout& window, IcoSource icoFile, const Text& tooltip) override;
    void popUpMenuAtTray(const WindowLayout& window, std::string_view menu) override;
    // The handle of the window's tray icon now shown, or null (tray_operations.cpp).
    HICON trayIcon(const WindowLayout& window) const;

private:
    // Null for an unknown layout or a window that is already gone.
    Window* find(const WindowLayout& window) const;
    Control* findControl(const WindowLayout& window, std::string_view name) const;
    void showLoaded(Window& window);
    void disableOthersFor(Window& dialog);
    void runModalLoop(const std::shared_ptr<Window>& dialog);

    ComApartment comApartment_; // first made, last gone
    HINSTANCE instance_;
    ExecutablePath executablePath_;
    // Keyed by address, so each WindowLayout must stay in place for as long as its bindings and
    // its window are in use.
    std::map<const WindowLayout*, Handlers> handlers_;
    // Shared pointers let dispatch, the modal loop and tray code keep a Window alive while a
    // handler unloads it.
    std::map<const WindowLayout*, std::shared_ptr<Window>> loaded_;
    // Owner of modal dialogs: an owned window gets no taskbar button.
    UniqueWindow dialogOwner_;
    // Set by run; until then unload posts no WM_QUIT.
    bool mainLoopStarted_ = false;
    // Raised by the destructor and endProgram; stops WM_QUIT from unload and any new lost-focus
    // handler.
    bool ending_ = false;
    // Set only while runLostFocusHandler runs a handler.
    bool lostFocusRunning_ = false;
};

} // namespace tavmoor::toolkit::win32
