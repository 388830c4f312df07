#include "toolkit/key_guard/win32/return_to_screen_notifications.h"

#include "base/win32/debug_trace.h"
#include "base/win32/system_library.h"
#include "toolkit/constants.h"

#include <wtsapi32.h>

#include <cstring>
#include <optional>

namespace tavmoor::toolkit::win32 {
namespace {

// The power settings of the display, without the data of uuid.lib: the
// console's display, and the display of the session the program runs in
// (another one than the console's in a remote session).
constexpr GUID kConsoleDisplayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kSessionDisplayStatus{0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
// Their values: off, on, dimmed.
constexpr DWORD kDisplayOn = 1;

bool resumed(WPARAM event) {
    return event == PBT_APMRESUMEAUTOMATIC || event == PBT_APMRESUMESUSPEND || event == PBT_APMRESUMECRITICAL;
}

bool displayTurnedOn(const POWERBROADCAST_SETTING* setting) {
    if (setting == nullptr ||
        (setting->PowerSetting != kConsoleDisplayState && setting->PowerSetting != kSessionDisplayStatus)) {
        return false;
    }
    DWORD state = 0;
    if (setting->DataLength < sizeof(state)) {
        return false;
    }
    std::memcpy(&state, setting->Data, sizeof(state));
    return state == kDisplayOn;
}

// The session shown on a screen again: unlocked, connected to at the console
// or from afar, or logged on to.
bool sessionReturned(WPARAM event) {
    return event == WTS_SESSION_UNLOCK || event == WTS_CONSOLE_CONNECT || event == WTS_REMOTE_CONNECT ||
           event == WTS_SESSION_LOGON;
}

std::optional<SessionCalls> loadSessionCalls() {
    const HMODULE wtsapi32 = base::loadSystemLibrary(L"wtsapi32.dll");
    const SessionCalls calls{
        base::libraryFunction<decltype(&::WTSRegisterSessionNotification)>(wtsapi32, "WTSRegisterSessionNotification"),
        base::libraryFunction<decltype(&::WTSUnRegisterSessionNotification)>(wtsapi32,
                                                                             "WTSUnRegisterSessionNotification")};
    if (calls.wtsRegisterSessionNotification == nullptr || calls.wtsUnRegisterSessionNotification == nullptr) {
        return std::nullopt;
    }
    return calls;
}

const SessionCalls* replacedSessionCalls = nullptr;

// Looked up on the first registration; null for good (and a trace, once)
// where wtsapi32.dll or a function of it cannot be had.
const SessionCalls* sessionCalls() {
    if (replacedSessionCalls != nullptr) {
        return replacedSessionCalls;
    }
    static const std::optional<SessionCalls> calls = loadSessionCalls();
    return calls ? &*calls : nullptr;
}

HPOWERNOTIFY registerForDisplay(HWND window, const GUID& setting, const char* where) {
    const HPOWERNOTIFY registration = RegisterPowerSettingNotification(window, &setting, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (registration == nullptr) {
        base::traceLastError("RegisterPowerSettingNotification", where);
    }
    return registration;
}

} // namespace

bool backAtTheScreen(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_POWERBROADCAST:
        return resumed(wParam) || (wParam == PBT_POWERSETTINGCHANGE &&
                                   displayTurnedOn(reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam)));
    case WM_WTSSESSION_CHANGE: return sessionReturned(wParam);
    default: return false;
    }
}

void replaceSessionCalls(const SessionCalls* calls) { replacedSessionCalls = calls; }

ReturnToScreenNotifications::ReturnToScreenNotifications(HWND window)
    : window_(window), consoleDisplay_(registerForDisplay(window, kConsoleDisplayState, "console display")),
      sessionDisplay_(registerForDisplay(window, kSessionDisplayStatus, "session display")) {
    registerForSessionChanges();
}

void ReturnToScreenNotifications::retry() {
    if (sessionCalls_ == nullptr) {
        registerForSessionChanges();
    }
}

bool ReturnToScreenNotifications::handleMessage(UINT message, WPARAM wParam) {
    if (message != WM_TIMER || wParam != kSessionRetryTimerId) {
        return false;
    }
    retry();
    return true;
}

// Refused (RPC_S_INVALID_BINDING until the session service has started), it
// is tried again on a timer until it holds or the window goes.
void ReturnToScreenNotifications::registerForSessionChanges() {
    const SessionCalls* calls = sessionCalls();
    if (calls == nullptr) {
        return;
    }
    if (calls->wtsRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION) == FALSE) {
        base::traceLastError("WTSRegisterSessionNotification", "session changes");
        setRetryTimer(true);
        return;
    }
    sessionCalls_ = calls;
    setRetryTimer(false);
}

void ReturnToScreenNotifications::setRetryTimer(bool running) {
    if (running == retrying_) {
        return;
    }
    if (!running) {
        KillTimer(window_, kSessionRetryTimerId);
        retrying_ = false;
        return;
    }
    if (SetTimer(window_, kSessionRetryTimerId, kRetryMilliseconds, nullptr) == 0) {
        base::traceLastError("SetTimer", "session changes retry");
        return;
    }
    retrying_ = true;
}

ReturnToScreenNotifications::~ReturnToScreenNotifications() {
    setRetryTimer(false);
    // untraced: a registration left at a window that goes only costs the system a notice to no one
    if (sessionCalls_ != nullptr) {
        sessionCalls_->wtsUnRegisterSessionNotification(window_);
    }
    for (const HPOWERNOTIFY registration : {consoleDisplay_, sessionDisplay_}) {
        if (registration != nullptr) {
            UnregisterPowerSettingNotification(registration);
        }
    }
}

} // namespace tavmoor::toolkit::win32
