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

// A window's registrations for the display's state (PBT_POWERSETTINGCHANGE)
// and its session's changes (WM_WTSSESSION_CHANGE), undone when this goes,
// which must be before the window is destroyed. wtsapi32.dll is not among
// the DLLs Windows always takes from its own folder: it is loaded from the
// system folder on the first registration, and stays loaded. A registration
// refused is traced and leaves the window with the resume alone.
class ReturnToScreenNotifications {
public:
    explicit ReturnToScreenNotifications(HWND window);
    ReturnToScreenNotifications(const ReturnToScreenNotifications&) = delete;
    ReturnToScreenNotifications& operator=(const ReturnToScreenNotifications&) = delete;
    ~ReturnToScreenNotifications();

private:
    HWND window_;
    HPOWERNOTIFY consoleDisplay_ = nullptr;
    HPOWERNOTIFY sessionDisplay_ = nullptr;
    bool sessionChanges_ = false;
};

} // namespace tavmoor::toolkit::win32
