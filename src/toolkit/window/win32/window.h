// One loaded window of the toolkit: its HWND, its controls and the state the
// lifecycle needs. It lives from loadWindow until its last message
// (WM_NCDESTROY); message dispatch holds a shared_ptr to it, so a window that
// is destroyed inside one of its own handlers stays valid until that handler
// has returned. It knows its toolkit only as its host (window_host.h).
//
// Its members are defined over these files:
//   window.cpp           creation, loading, lifecycle, properties, messages
//   window_procedures.cpp  the window procedures that hand messages to it
//   window_controls.cpp  the controls: creation, layout at the window's
//                        scale, fonts, texts and colours
//   window_keyboard.cpp  keys before dispatch, Enter and Tab, activation,
//                        the key guards and when they start
//   window_focus.cpp     the deferred lost-focus event
//   tray/win32/tray_operations.cpp  the tray icon, the tray menu and their messages
//   window_spoken_names.cpp  labels for screen readers
#pragma once

#include "toolkit/dpi_scale.h"
#include "toolkit/key_guard/key_guard.h"
#include "toolkit/known_text.h"
#include "toolkit/layout.h"
#include "toolkit/toolkit.h"
#include "toolkit/tray/win32/window_tray.h"
#include "toolkit/win32/handle.h"
#include "toolkit/window/win32/window_host.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavmoor::toolkit::win32 {

struct Control {
    const ControlLayout* layout = nullptr;
    HWND handle = nullptr;
    UniqueBrush background; // the control's background, as its parent last answered it
    COLORREF backgroundColour = 0;
    // The last text written by the program, as given and as shown: reading the
    // text back returns the same bytes as long as the user has not changed it,
    // even where they do not survive a round trip through Unicode.
    std::string writtenGbk;
    std::wstring writtenWide;
    // Keys that would press the control are ignored this long after the key
    // guards of its window last started (key_guard.h); 0: no guard.
    int keyGuardMs = 0;
    // Given the live setting "polite" (live_region.h) when first announced.
    bool liveRegion = false;
    // The text as last read, for a control that reports its changes.
    KnownText knownText;
};

class ReturnToScreenNotifications;

class Window : public std::enable_shared_from_this<Window> {
public:
    Window(WindowHost& host, const WindowLayout& layout);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Creates the window and its controls, hidden, with events held back.
    bool create(HWND owner);
    // Raises created, moved and size changed, each while the window exists;
    // then shows it if its layout says so. False when a timer was refused
    // while they ran (timerRefused): then the window is destroyed unseen,
    // raising no destroyed event, as one short of a control is.
    bool finishLoading();
    // Windows refused to start one of the window's timers. While its load
    // events run, that fails the load: a countdown that cannot count must
    // not stand on screen. Later, the timer only stays stopped.
    void timerRefused();

    // Called by the window procedure on WM_NCCREATE.
    void attach(HWND hwnd) { hwnd_ = hwnd; }
    HWND handle() const { return hwnd_; }
    const WindowLayout& layout() const { return layout_; }
    bool exists() const { return hwnd_ != nullptr && !unloaded_; }
    bool unloaded() const { return unloaded_; }
    // destroyWindow marks the window and posts its request; loading the
    // window again before the request is handled takes the mark back.
    void markForDestruction(bool marked) { destructionPending_ = marked; }

    // Modal dialogs: the windows this one disabled, with their earlier state.
    void rememberDisabled(HWND window, bool wasEnabled);
    void restoreDisabled();

    // Properties.
    Control* control(std::string_view name);
    PositionState positionState() const;
    void setPositionState(PositionState state);
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
    bool menuChecked(std::size_t item) const;
    void setMenuChecked(std::size_t item, bool checked);
    void hookProcedure(MessageObserver observer);
    void setText(Control& control, const std::string& gbk);
    // Screen readers hear the control's text (window_spoken_names.cpp).
    void announce(std::string_view control);
    // An edit box's text is read from the control only when it may have
    // changed since the last read (known_text.h).
    std::string text(Control& control);

    // The tray icon and the tray menu (tray_operations.cpp).
    void setTrayIcon(IcoSource icoFile, std::string_view tooltip);
    HICON trayIcon() const { return tray_ ? tray_->handle() : nullptr; }
    void popUpMenuAtTray(std::size_t topIndex);

    // Keyboard handling before dispatch; true when the key was used up.
    bool preTranslate(const MSG& message);
    // Keys that would press the control are ignored for `milliseconds` after
    // the window was shown, activated other than by a click, or the person
    // came back to the screen (return_to_screen_notifications.h); 0: no guard.
    void setKeyGuard(Control& control, int milliseconds);
    // The key guards run from now; a key down now presses nothing, and a
    // button it pushed is let go without a click.
    void restartKeyGuards();

    // The window procedures of the toolkit's window and timer classes
    // (window_classes.h registers them), and the one put in front of a
    // window's own procedure while it is hooked.
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK timerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK hookedProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The toolkit window a top-level window handle belongs to, or null.
    static Window* fromHandle(HWND hwnd);

    // Message handling, called by the window procedures.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleHookedMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void handleTimer(HWND timer);

private:
    bool createControls();
    // An edit box reported a change of its text (EN_CHANGE).
    void forgetKnownText(int id, HWND control);
    bool createControl(std::size_t index);
    // Places, sizes and fonts the control for the window's scale.
    void layControl(std::size_t index);
    RECT placeOf(const ControlLayout& control) const;
    void placeInGroupBoxes();
    void stackControls();
    void showControls();
    // Standard labels for screen readers (window_spoken_names.cpp).
    void addSpokenNames();
    void onAnnounce(std::size_t index);
    void applyIcons();
    void ensureExactSize();
    HFONT fontFor(Font font);
    HFONT guiFont();
    void onDpiChanged(WPARAM wParam, const RECT& suggested);

    LRESULT onClose();
    LRESULT onQueryEndSession(WPARAM wParam, LPARAM lParam);
    void onCommand(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColour(HDC dc, HWND control, UINT message);
    void onActivate(WPARAM wParam);
    void onSetFocus();
    void onNcDestroy();
    void onDeferredDestroy();

    // The lost-focus event, deferred (window_focus.cpp).
    void deferLostFocus(std::size_t index);
    void onDeferredLostFocus(std::size_t index);
    void onMouseReleaseTimer();
    void raiseLostFocus(std::size_t index);
    bool focusOnOtherControl(HWND left) const;

    bool onEnter(const MSG& message);
    bool keyGuarded(const MSG& message);
    void letGoWithoutClick();
    void moveFocus(int step);
    void moveFocusByKeyboard(int step);
    std::optional<std::size_t> focusedControl() const;
    void focusControl(std::size_t index);
    void raise(const Action& handler);
    std::optional<LRESULT> handleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam);

    WindowHost& host_;
    const WindowLayout& layout_;
    HWND hwnd_ = nullptr;
    std::vector<Control> controls_;
    std::vector<bool> menuChecks_;
    std::vector<std::pair<HWND, bool>> disabledWindows_;
    int dpi_ = kLayoutDpi;
    UniqueFont songTi12_;
    // The default GUI font at the window's scale, when that is not the system's.
    UniqueFont guiFont_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    UniqueMenu menuBar_;
    bool creating_ = true;
    // The load events are running; a timer was refused while they did.
    bool finishing_ = false;
    bool loadRefused_ = false;
    bool unloaded_ = false;
    bool destructionPending_ = false;
    // Lost-focus events waiting for the mouse button to be released.
    std::vector<std::size_t> waitingForRelease_;
    bool enterMovesFocus_ = false;
    HWND lastFocus_ = nullptr;
    // When the window was last shown, activated other than by a click on
    // it, or the person came back to the screen, and what became of Space
    // and Enter since: the whole decision is the plain KeyGuard's.
    KeyGuard keyGuard_;
    // Asked for once a control has a key guard, and given up as the window goes.
    std::unique_ptr<ReturnToScreenNotifications> returnToScreen_;
    WNDPROC hookedProcedure_ = nullptr;
    MessageObserver hookObserver_;
    std::unique_ptr<WindowTray> tray_; // made when an icon is first set
};

} // namespace tavmoor::toolkit::win32
