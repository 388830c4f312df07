// The window toolkit: the only interface the program's handlers use to reach
// windows, controls, menu items and timers. A window is named by its layout;
// a control or a menu item by its layout name. Every text is GBK.
//
// The contract, written once:
// - Handlers are bound per layout, not per loaded instance: a window that is
//   destroyed and loaded again raises its events to the same handlers.
// - Events run one at a time from the message loop, to completion. The
//   exceptions: a property write that makes Windows send a message at once
//   runs that message's handler before the write returns (writing position
//   state 2 minimises the window, whose size-changed handler runs inside the
//   write); and two operations run a nested message loop in which any event
//   of the program may run, timer ticks included: a modal loadWindow, and
//   messageBox while the box is open (the clock keeps ticking, and a tick
//   may load a modal window, before messageBox returns).
// - A handler must not assume that a window it used before a modal loadWindow
//   or a messageBox still exists after it.
// - created: once per load, after the window and its controls exist and before
//   it could be shown; then moved, then size changed. Events of a window are
//   held back while it is being created.
// - size changed: every WM_SIZE after default processing, and once after load.
// - close query: raised by WM_CLOSE and WM_QUERYENDSESSION. Answering false
//   while the window still exists refuses the close. No handler, or true,
//   lets it go ahead. A destruction through destroyWindow raises none.
// - destroyed: raised while the window is destroyed, before its controls go.
// - tray event (TrayEvent): the window's tray icon was clicked: 1 left
//   button, 2 left double-click, 3 right button (or the menu key on the icon).
// - lost focus (edit box): raised after the focus change has finished, never
//   inside it, when the user left the box for another place in the same
//   window (Tab, Shift+Tab, Enter, a click, a setFocus); after a mouse click
//   that moved the focus, only once the click has been delivered (a clicked
//   button has raised its clicked event first). It is not raised when the
//   focus left because the window was deactivated, minimised or hidden, nor
//   while another lost-focus handler runs: the focus moves a handler causes
//   (its message box, its setFocus back to the box) raise no lost focus. The
//   handler reads the box's text as it is when the event is raised.
// - clicked (button, check box: the box has toggled itself already), periodic
//   (timer), selected (menu item, after the menu closed).
// - destroyWindow followed by loadWindow of the same window in one handler
//   takes the destruction back: the window stays loaded.
// - Property writes and reads on a window that is not loaded do nothing and
//   read as empty, 0 or false.
#pragma once

#include "toolkit/layout.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavmoor::toolkit {

using Text = std::string; // GBK bytes
using Bytes = std::span<const std::uint8_t>;

using Action = std::function<void()>;
using CloseQuery = std::function<bool()>;
// The tray event's codes: what the user did to the window's tray icon.
enum class TrayEvent : int { leftButton = 1, leftDoubleClick = 2, rightButton = 3 };
using TrayHandler = std::function<void(TrayEvent event)>;
using MessageObserver = std::function<void(unsigned message)>;

// Position state of a window, as read and written through positionState.
enum class PositionState : int { normal = 0, centred = 1, minimised = 2, maximised = 3 };
// A state from outside the four, as the property takes it: clamped to them.
constexpr PositionState clamped(PositionState state) {
    if (state < PositionState::normal) {
        return PositionState::normal;
    }
    return state > PositionState::maximised ? PositionState::maximised : state;
}

// Message box flags, with the values of the Windows headers; combined with |.
enum class BoxFlags : unsigned { ok = 0x0, iconError = 0x10, systemModal = 0x1000, taskModal = 0x2000 };
constexpr BoxFlags operator|(BoxFlags a, BoxFlags b) {
    return static_cast<BoxFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// True when `flags` holds every bit of `flag`.
constexpr bool holds(BoxFlags flags, BoxFlags flag) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// The control skin's colour schemes, by the colour of their frames; any
// other number switches the skin off, as off does.
enum class SkinScheme : int { off = 0, blueGrey = 1, grey = 2, lavenderGrey = 3 };

// Window messages the program's own logic names.
constexpr unsigned kWmQueryEndSession = 0x0011;

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Binding handlers.
    virtual void onCreated(const WindowLayout& window, Action handler) = 0;
    virtual void onMoved(const WindowLayout& window, Action handler) = 0;
    virtual void onSizeChanged(const WindowLayout& window, Action handler) = 0;
    virtual void onDestroyed(const WindowLayout& window, Action handler) = 0;
    virtual void onCloseQuery(const WindowLayout& window, CloseQuery handler) = 0;
    virtual void onTrayEvent(const WindowLayout& window, TrayHandler handler) = 0;
    virtual void onClicked(const WindowLayout& window, std::string_view control, Action handler) = 0;
    virtual void onLostFocus(const WindowLayout& window, std::string_view control, Action handler) = 0;
    virtual void onTick(const WindowLayout& window, std::string_view timer, Action handler) = 0;
    virtual void onMenuSelected(const WindowLayout& window, std::string_view item, Action handler) = 0;

    // Window properties.
    virtual bool isLoaded(const WindowLayout& window) const = 0;
    virtual bool visible(const WindowLayout& window) = 0;
    virtual void setVisible(const WindowLayout& window, bool visible) = 0;
    virtual PositionState positionState(const WindowLayout& window) = 0;
    virtual void setPositionState(const WindowLayout& window, PositionState state) = 0;
    virtual void setAlwaysOnTop(const WindowLayout& window, bool onTop) = 0;
    virtual IcoSource icon(const WindowLayout& window) = 0;
    virtual void setEnterMovesFocus(const WindowLayout& window, bool on) = 0;
    // Calls the observer with every message that reaches the window's
    // procedure, before the message is forwarded to the procedure it replaced.
    virtual void hookWindowProcedure(const WindowLayout& window, MessageObserver observer) = 0;

    // Controls.
    virtual Text text(const WindowLayout& window, std::string_view control) = 0;
    virtual void setText(const WindowLayout& window, std::string_view control, const Text& text) = 0;
    virtual bool checked(const WindowLayout& window, std::string_view checkBox) = 0;
    virtual void setChecked(const WindowLayout& window, std::string_view checkBox, bool checked) = 0;
    virtual void setSelectedLength(const WindowLayout& window, std::string_view editBox, int length) = 0;
    // Starts the timer with that period (0 stops it). A start Windows refuses
    // while the window loads fails the load (loadWindow).
    virtual void setTimerPeriod(const WindowLayout& window, std::string_view timer, int milliseconds) = 0;
    virtual void setFocus(const WindowLayout& window, std::string_view control) = 0;
    // Keys that would press the control while it has the focus (Space,
    // Enter) are ignored when pressed less than `milliseconds` after its
    // window was last shown or activated other than by a click on it (the
    // window in front of it closed, Alt+Tab, a second load), with their
    // auto-repeats and release; a mouse click is not affected, nor is an
    // activation by a click. 0 lifts the guard.
    virtual void setKeyGuard(const WindowLayout& window, std::string_view control, int milliseconds) = 0;
    // Tells screen readers that the control's text is news to be read out
    // (a name change of a polite live region), once the window is on screen:
    // after the handler that asks has returned.
    virtual void announce(const WindowLayout& window, std::string_view control) = 0;

    // Menu items: the checked property, shown as a check mark when a menu is next built.
    virtual bool menuChecked(const WindowLayout& window, std::string_view item) = 0;
    virtual void setMenuChecked(const WindowLayout& window, std::string_view item, bool checked) = 0;

    // Operations.
    // A message box with no owner; title "信息：" when none is given; task-modal
    // unless system-modal is asked for. Returns the button's identifier.
    virtual int messageBox(const Text& text, BoxFlags flags, const std::optional<Text>& title = {}) = 0;
    // Flat drawing of the standard controls of every window of the thread,
    // present and future, in one of the schemes; off switches it off.
    virtual bool setControlSkin(SkinScheme scheme) = 0;
    // False when the window or any of its controls could not be made: then
    // nothing of it is left, and none of its events was raised. A timer that
    // its created, moved or size-changed handler starts and that Windows
    // refuses fails the load too: the window is destroyed before it was
    // shown, with no further event (not even destroyed), and nothing was
    // disabled for it.
    virtual bool loadWindow(const WindowLayout& window, const WindowLayout* parent, bool asDialog) = 0;
    virtual void destroyWindow(const WindowLayout& window) = 0;
    [[noreturn]] virtual void endProgram(int exitCode) = 0;

    // The tray. The window's icon in the notification area, made from a copy
    // of the .ico file the source gives, with the tooltip (at most 62 bytes
    // shown): added, or changed when one is shown; no source, or unusable
    // bytes, remove it. The toolkit owns the icon and removes it when the
    // window is destroyed. The copy is dropped once the icon is made; when
    // the display scale or the small-icon size changes, or the taskbar comes
    // back at another size, the source is asked for the file again.
    virtual void setTrayIcon(const WindowLayout& window, IcoSource icoFile, const Text& tooltip) = 0;
    // Pops up the items under the top-level menu item `menu` at the cursor,
    // built afresh; returns when the menu has closed. A chosen item's
    // selected event follows from the message loop.
    virtual void popUpMenuAtTray(const WindowLayout& window, std::string_view menu) = 0;
};

} // namespace tavmoor::toolkit
