// The toolkit's constants, in one place: the names and numbers it gives
// Windows (window classes, window properties, private messages, timer ids,
// the tray icon's id and callback). A second copy of the program, a test or
// a tool finds the program's windows through them.
#pragma once

#include <cstdint>

namespace tavmoor::toolkit {

// Window classes the toolkit registers.
inline constexpr wchar_t kWindowClass[] = L"TavmoorWindow";
inline constexpr wchar_t kLabelClass[] = L"TavmoorLabel";
inline constexpr wchar_t kTimerClass[] = L"TavmoorTimer";
inline constexpr wchar_t kOwnerClass[] = L"TavmoorDialogOwner";

// The window property where a subclassed group box keeps what it replaced.
inline constexpr wchar_t kGroupBoxPreviousProcedure[] = L"TavmoorGroupBoxProcedure";

// Private messages, from WM_APP (0x8000) on.
inline constexpr unsigned kAppMessages = 0x8000;
// The tray icon's callback: the icon id in wParam, the mouse message in lParam.
inline constexpr unsigned kTrayCallbackMessage = kAppMessages + 100;
// Carries out a destroyWindow request.
inline constexpr unsigned kDeferredDestroyMessage = kAppMessages + 101;
// Raises an edit box's lost-focus event once the focus change has finished;
// wParam is the control's index.
inline constexpr unsigned kDeferredLostFocusMessage = kAppMessages + 102;
// Tells screen readers of a control's new text once the window is on
// screen; wParam is the control's index.
inline constexpr unsigned kAnnounceMessage = kAppMessages + 103;

// The notification-area icon's id.
inline constexpr unsigned kTrayIconId = 100;

// Timer ids.
// A timer control's own timer, on its hidden window.
inline constexpr std::uintptr_t kTimerId = 1000;
// The window's timer that waits for the mouse to be released before a
// deferred lost-focus event is raised.
inline constexpr std::uintptr_t kMouseReleaseTimerId = 1001;
// The main window's timer that retries a tray icon the shell refused.
inline constexpr std::uintptr_t kTrayRetryTimerId = 0x8064;
// A window's timer that retries a registration for its session's changes
// that Windows refused.
inline constexpr std::uintptr_t kSessionRetryTimerId = 1002;

} // namespace tavmoor::toolkit
