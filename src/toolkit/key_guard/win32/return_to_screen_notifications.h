// The person may have been away from the screen and come back: the computer
// resumed from sleep, the display came back on, or the session was unlocked
// or connected to again. A window that stayed active all the while gets no
// new activation then, so whatever the toolkit does on an activation that
// the person did not ask for (a key guard starting over) it does on these too.
// A resume reaches every top-level window unasked; the display's state and
// the session's changes reach only a window registered for them.
#pragma once

#include <windows.h>

namespace tavmoor::toolkit::win32 {

// Whether the message says the person may be back at the screen.
bool backAtTheScreen(UINT message, WPARAM wParam, LPARAM lParam);

// The two calls of wtsapi32 by which a window hears of its session's changes.
struct SessionCalls {
    BOOL(WINAPI* wtsRegisterSessionNotification)(HWND window, DWORD flags);
    BOOL(WINAPI* wtsUnRegisterSessionNotification)(HWND window);
};

// Registrations made from now on go through `calls` instead of wtsapi32's
// own (a test's stand-in for a session service not ready yet); null puts
// wtsapi32's back. A registration is undone through the calls that made it.
void replaceSessionCalls(const SessionCalls* calls);

// A window's registrations for the display's state (PBT_POWERSETTINGCHANGE)
// and its session's changes (WM_WTSSESSION_CHANGE), undone when this goes,
// which must be before the window is destroyed. wtsapi32.dll is not among
// the DLLs Windows always takes from its own folder: it is loaded from the
// system folder on the first registration, and stays loaded. A registration
// refused is traced and leaves the window with the resume alone, until it
// is tried again: Windows refuses it until the session service has started,
// so a window opened at logon (Tavmoor starts with Windows) tries again every
// few seconds while it lives, and whenever a key guard is set on it again.
class ReturnToScreenNotifications {
public:
    explicit ReturnToScreenNotifications(HWND window);
    ReturnToScreenNotifications(const ReturnToScreenNotifications&) = delete;
    ReturnToScreenNotifications& operator=(const ReturnToScreenNotifications&) = delete;
    ~ReturnToScreenNotifications();

    // Registers for the session's changes again if that was refused so far.
    void retry();
    // True for the window's message that retries a refused registration,
    // which it handles.
    bool handleMessage(UINT message, WPARAM wParam);

    // How often a refused registration is tried again.
    static constexpr UINT kRetryMilliseconds = 2000;

private:
    void registerForSessionChanges();
    void setRetryTimer(bool running);

    HWND window_;
    HPOWERNOTIFY consoleDisplay_ = nullptr;
    HPOWERNOTIFY sessionDisplay_ = nullptr;
    const SessionCalls* sessionCalls_ = nullptr; // the calls that registered, once one did
    bool retrying_ = false;
};

} // namespace tavmoor::toolkit::win32
