// The reminder's key guard on 立即关机, on real windows with the real
// reminder handlers (the power request goes to the services double): it
// holds whenever the reminder takes the keyboard other than by a click on
// it, not only when it opens. Each way of becoming active that Wine can
// produce is tried two seconds after the opening, with the reminder left
// inactive meanwhile (it opened while the user typed in another window), and
// Space is then typed on the keyboard as a person types it. It holds again
// when the person comes back to the screen (a wake, the display on again, an
// unlock) while the reminder stayed active, whichever of the program's
// windows hears of it, and after an unlock also when the session service
// refused the reminder's first registration for it (at logon); and a key
// that was already down then (it woke or lit the screen) presses nothing as
// it comes up.
#include "toolkit_fixture.h"

#include "toolkit/key_guard/win32/return_to_screen_notifications.h"

#include "fakes/fake_services.h"
#include "fakes/timeline.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/reminder_countdown.h"
#include "support/real_input.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using layouts::ReminderWindow;
using testing_support::ToolkitTest;

constexpr DWORD kGuardMs = 1000;

// A window of another program the user was typing in, stood in for by one
// of this thread.
HWND makeBystander() {
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TavmoorTestBystander";
        return RegisterClassW(&windowClass);
    }();
    if (registered == 0) {
        return nullptr;
    }
    return CreateWindowExW(0, L"TavmoorTestBystander", L"bystander", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The reminder on screen, with its handlers, and Space typed at it.
class ReminderOnScreen : public ToolkitTest {
protected:
    ReminderOnScreen() { GetCursorPos(&pointerBefore_); }
    ~ReminderOnScreen() override {
        if (bystander != nullptr && IsWindow(bystander)) {
            DestroyWindow(bystander);
        }
        SetCursorPos(pointerBefore_.x, pointerBefore_.y);
        pumpFor(100ms);
    }

    // The reminder opens, as the clock opens it, while the user types in
    // another window, which keeps the keyboard.
    void openBehindTheBystander() {
        SetCursorPos(1, 1); // away from where the windows open
        bystander = makeBystander();
        ASSERT_NE(bystander, nullptr) << GetLastError();
        open();
        if (HasFatalFailure()) {
            return;
        }
        SetForegroundWindow(bystander);
        ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == bystander; }, 2s))
            << "the other window did not take the keyboard";
    }

    // Power-off requests made (the privilege's calls before each are not counted).
    int requests() const { return fakes::powerOffRequests(services); }

    // Space pressed and released on the keyboard, and the time for it to arrive.
    void typeSpace() {
        ASSERT_TRUE(testing_input::pressKey(VK_SPACE));
        pumpFor(300ms);
    }

public:
    // The reminder opens, as the clock opens it.
    void open() {
        schedule::bindReminder(*ui, services, countdownRemaining, reminderShown, lateClose);
        ASSERT_TRUE(ui->loadWindow(reminder, nullptr, false));
        window = ui->windowHandle(reminder);
        powerOffNow = testing_support::controlOf(window, reminder, ReminderWindow::powerOffNowButton);
        ASSERT_NE(powerOffNow, nullptr);
        pumpFor(100ms);
    }

    // What the ways of activation work on.
    using ToolkitTest::pumpUntil;
    using ToolkitTest::ui;
    const WindowLayout& reminder = layouts::reminderWindow();
    fakes::FakeServices services;
    int countdownRemaining = 0;
    const schedule::RemindersShown reminderShown; // no occurrence: the count alone decides
    std::optional<schedule::ClosedLateReminder> lateClose;
    HWND bystander = nullptr;
    HWND window = nullptr;
    HWND powerOffNow = nullptr;

private:
    POINT pointerBefore_{};
};

// One way for the reminder to become the active window.
struct Activation {
    const char* name;
    std::function<void(ReminderOnScreen&)> activate;
    bool guarded; // whether Space typed at once is swallowed
};

void PrintTo(const Activation& activation, std::ostream* out) { *out << activation.name; }

class ReminderKeyGuard : public ReminderOnScreen, public testing::WithParamInterface<Activation> {};

TEST_P(ReminderKeyGuard, SpaceAtOnceAfterTheReminderBecameActive) {
    const Activation& way = GetParam();
    openBehindTheBystander();
    if (HasFatalFailure()) {
        return;
    }
    pumpFor(2s); // its opening guard is long over
    ASSERT_EQ(requests(), 0);

    way.activate(*this);
    ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == window; }, 3s))
        << "the reminder did not become active " << way.name;
    const DWORD activeAt = GetTickCount();
    ASSERT_EQ(GetFocus(), powerOffNow) << "立即关机 should hold the focus once the reminder is active";

    typeSpace();
    if (way.guarded) {
        EXPECT_EQ(requests(), 0) << "Space typed at once after the reminder became active " << way.name
                                 << " powered off";
        EXPECT_EQ(SendMessageW(powerOffNow, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "立即关机 was left pushed";
        // Past the guard, the same key acts.
        const DWORD waited = GetTickCount() - activeAt;
        if (waited < 1500) {
            pumpFor(std::chrono::milliseconds(1500 - waited));
        }
        const int before = requests();
        typeSpace();
        EXPECT_TRUE(pumpUntil([&] { return requests() == before + 1; }, 1s))
            << "Space 1.5 s after the activation did nothing";
    } else {
        EXPECT_TRUE(pumpUntil([&] { return requests() == 1; }, 1s))
            << "Space typed at once after a deliberate " << way.name << " did nothing";
        EXPECT_LT(GetTickCount() - activeAt, kGuardMs) << "the test itself was too slow to tell";
    }
    EXPECT_TRUE(ui->isLoaded(reminder));
}

// clang-format off
const Activation kActivations[] = {
    {"by SetForegroundWindow", [](ReminderOnScreen& t) { SetForegroundWindow(t.window); }, true},
    {"by SetActiveWindow",     [](ReminderOnScreen& t) { SetActiveWindow(t.window); }, true},
    {"when the window in front of it closed", [](ReminderOnScreen& t) { DestroyWindow(t.bystander); }, true},
    {"when the window in front of it was hidden", [](ReminderOnScreen& t) { ShowWindow(t.bystander, SW_HIDE); }, true},
    {"by a second load", [](ReminderOnScreen& t) { t.ui->loadWindow(t.reminder, nullptr, false); }, true},
    {"by a click on its caption",
     [](ReminderOnScreen& t) {
         RECT r{};
         GetWindowRect(t.window, &r);
         POINT clientTop{0, 0};
         ClientToScreen(t.window, &clientTop);
         // On the caption's text, left of its buttons.
         ASSERT_TRUE(testing_input::leftClickAt({r.left + 40, (r.top + clientTop.y) / 2}));
     },
     false},
};
// clang-format on

// A case's words as one name in camel case.
template <typename Case>
std::string nameOf(const testing::TestParamInfo<Case>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (*c == ' ') {
            upper = true;
            continue;
        }
        name += upper && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Activations, ReminderKeyGuard, testing::ValuesIn(kActivations), nameOf<Activation>);

// The two display states a power setting change may say are on again, as
// Windows names them: the console's display and the session's.
constexpr GUID kConsoleDisplayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kSessionDisplayStatus{0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
constexpr DWORD kDisplayOn = 1;

// A message by which Windows tells the program's windows that the person may
// be back at the screen, and which of them hears it.
struct Return {
    const char* name;
    bool atTheMainWindow; // else at the reminder
    UINT message;
    WPARAM event;
    const GUID* display; // a power setting change: the display now on
};

void PrintTo(const Return& way, std::ostream* out) { *out << way.name; }

class ReminderKeyGuardOnReturn : public ReminderOnScreen, public testing::WithParamInterface<Return> {
protected:
    // The message as Windows sends it; a power setting's data follows its
    // header, where the structure declares its first byte.
    static void tell(HWND to, const Return& way) {
        alignas(POWERBROADCAST_SETTING) unsigned char change[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)]{};
        LPARAM lParam = 0;
        if (way.display != nullptr) {
            const DWORD length = sizeof(kDisplayOn);
            std::memcpy(change + offsetof(POWERBROADCAST_SETTING, PowerSetting), way.display, sizeof(GUID));
            std::memcpy(change + offsetof(POWERBROADCAST_SETTING, DataLength), &length, sizeof(length));
            std::memcpy(change + offsetof(POWERBROADCAST_SETTING, Data), &kDisplayOn, sizeof(kDisplayOn));
            lParam = reinterpret_cast<LPARAM>(change);
        }
        SendMessageW(to, way.message, way.event, lParam);
    }
};

// The reminder is the active window from before the person went away, and
// stays so: no activation starts its guard again.
TEST_P(ReminderKeyGuardOnReturn, SpaceAtOnceAfterThePersonCameBackIsIgnored) {
    const Return& way = GetParam();
    HWND hearing = nullptr;
    if (way.atTheMainWindow) {
        ASSERT_TRUE(ui->loadWindow(layouts::mainWindow(), nullptr, false));
        hearing = ui->windowHandle(layouts::mainWindow());
        ASSERT_NE(hearing, nullptr);
    }
    SetCursorPos(1, 1); // away from where the windows open
    open();
    if (HasFatalFailure()) {
        return;
    }
    hearing = way.atTheMainWindow ? hearing : window;
    SetForegroundWindow(window);
    ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == window; }, 3s)) << "the reminder did not become active";
    pumpFor(2s); // the guards of its opening and its activation are long over
    ASSERT_EQ(GetActiveWindow(), window) << "the reminder did not stay active";
    ASSERT_EQ(GetFocus(), powerOffNow) << "立即关机 should hold the focus";
    ASSERT_EQ(requests(), 0);

    tell(hearing, way);
    const DWORD backAt = GetTickCount();
    typeSpace();
    EXPECT_EQ(requests(), 0) << "Space typed at once after " << way.name << " powered off";
    EXPECT_EQ(GetActiveWindow(), window) << "the reminder was activated again: the test cannot tell";
    // Past the guard, the same key acts.
    const DWORD waited = GetTickCount() - backAt;
    if (waited < 1500) {
        pumpFor(std::chrono::milliseconds(1500 - waited));
    }
    const int before = requests();
    typeSpace();
    EXPECT_TRUE(pumpUntil([&] { return requests() == before + 1; }, 1s))
        << "Space 1.5 s after " << way.name << " did nothing";
}

// clang-format off
const Return kReturns[] = {
    {"a resume at the reminder",                   false, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, nullptr},
    {"a resume by the user at the reminder",       false, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, nullptr},
    {"a resume at the main window",                true,  WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, nullptr},
    {"the console display on at the reminder",     false, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, &kConsoleDisplayState},
    {"the console display on at the main window",  true,  WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, &kConsoleDisplayState},
    {"the session display on at the reminder",     false, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, &kSessionDisplayStatus},
    {"an unlock at the reminder",                  false, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, nullptr},
    {"an unlock at the main window",               true,  WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, nullptr},
    {"a console connect at the main window",       true,  WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, nullptr},
    {"a remote connect at the main window",        true,  WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, nullptr},
    {"a log on at the main window",                true,  WM_WTSSESSION_CHANGE, WTS_SESSION_LOGON, nullptr},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Returns, ReminderKeyGuardOnReturn, testing::ValuesIn(kReturns), nameOf<Return>);

// The session service at logon, stood in for: Windows refuses a window's
// registration for its session's changes until the service has started
// (Tavmoor starts with Windows), so the first is refused and the later ones
// accepted. An unlock reaches the windows registered, and only those.
struct SessionServiceAtLogon {
    static inline int registrations = 0;
    static inline std::vector<HWND> registered;

    static BOOL WINAPI registerWindow(HWND window, DWORD) {
        if (++registrations == 1) {
            SetLastError(RPC_S_INVALID_BINDING);
            return FALSE;
        }
        registered.push_back(window);
        return TRUE;
    }
    static BOOL WINAPI unregisterWindow(HWND window) {
        std::erase(registered, window);
        return TRUE;
    }

    static void unlock() {
        for (const HWND window : std::vector<HWND>(registered)) {
            SendMessageW(window, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
        }
    }
};

constexpr SessionCalls kSessionServiceAtLogon{SessionServiceAtLogon::registerWindow,
                                              SessionServiceAtLogon::unregisterWindow};

// A way for the reminder to register again after a refused registration,
// with the reminder on screen at the end.
struct Retry {
    const char* name;
    std::function<void(ReminderOnScreen&)> retry;
};

void PrintTo(const Retry& retry, std::ostream* out) { *out << retry.name; }

class ReminderKeyGuardAtLogon : public ReminderOnScreen, public testing::WithParamInterface<Retry> {
protected:
    ReminderKeyGuardAtLogon() {
        SessionServiceAtLogon::registrations = 0;
        SessionServiceAtLogon::registered.clear();
        replaceSessionCalls(&kSessionServiceAtLogon);
    }
    ~ReminderKeyGuardAtLogon() override { replaceSessionCalls(nullptr); }
};

// The reminder is active from before the person went away, and stays so: only
// the unlock, heard through the registration tried again, starts its guard
// again.
TEST_P(ReminderKeyGuardAtLogon, AnUnlockHeardAfterARefusedRegistrationStartsTheGuardAgain) {
    const Retry& way = GetParam();
    SetCursorPos(1, 1); // away from where the windows open
    open();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(SessionServiceAtLogon::registrations, 1) << "the reminder did not ask for its session's changes";
    ASSERT_TRUE(SessionServiceAtLogon::registered.empty());

    way.retry(*this);
    if (HasFatalFailure()) {
        return;
    }
    // Not registered, the reminder hears no unlock: the Space below shows what that costs.
    EXPECT_EQ(SessionServiceAtLogon::registered, std::vector<HWND>{window})
        << "the reminder did not register again " << way.name;

    SetForegroundWindow(window);
    ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == window; }, 3s)) << "the reminder did not become active";
    pumpFor(2s); // the guards of its opening and its activation are long over
    ASSERT_EQ(GetActiveWindow(), window) << "the reminder did not stay active";
    ASSERT_EQ(GetFocus(), powerOffNow) << "立即关机 should hold the focus";
    ASSERT_EQ(requests(), 0);

    SessionServiceAtLogon::unlock();
    const DWORD backAt = GetTickCount();
    typeSpace();
    EXPECT_EQ(requests(), 0) << "Space typed at once after an unlock powered off";
    EXPECT_EQ(GetActiveWindow(), window) << "the reminder was activated again: the test cannot tell";
    // Past the guard, the same key acts.
    const DWORD waited = GetTickCount() - backAt;
    if (waited < 1500) {
        pumpFor(std::chrono::milliseconds(1500 - waited));
    }
    const int before = requests();
    typeSpace();
    EXPECT_TRUE(pumpUntil([&] { return requests() == before + 1; }, 1s)) << "Space 1.5 s after an unlock did nothing";
}

// clang-format off
const Retry kRetries[] = {
    {"when the next reminder opens",
     [](ReminderOnScreen& t) {
         t.ui->destroyWindow(t.reminder);
         ASSERT_TRUE(t.pumpUntil([&] { return !t.ui->isLoaded(t.reminder); }, 3s)) << "the first reminder stayed";
         t.open();
     }},
    {"once the session service is ready while the reminder stays open",
     [](ReminderOnScreen& t) {
         EXPECT_TRUE(t.pumpUntil([] { return !SessionServiceAtLogon::registered.empty(); },
                                 std::chrono::milliseconds(3 * ReturnToScreenNotifications::kRetryMilliseconds)))
             << "no second registration within three of its retry periods";
     }},
    {"when its key guard is set again",
     [](ReminderOnScreen& t) {
         t.ui->setKeyGuard(t.reminder, ReminderWindow::powerOffNowButton, static_cast<int>(kGuardMs));
     }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Retries, ReminderKeyGuardAtLogon, testing::ValuesIn(kRetries), nameOf<Retry>);
// A key held down across the return: the key that woke the computer or lit
// the screen went down first, and the message came while it was down.
struct HeldKey {
    const char* name;
    WORD key;
    bool pushes; // whether it pushes 立即关机 as it goes down (Enter presses no button of the reminder)
};

class ReminderKeyHeldAcrossReturn : public ReminderKeyGuardOnReturn {
protected:
    bool pushed() const { return (SendMessageW(powerOffNow, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
};

TEST_P(ReminderKeyHeldAcrossReturn, AKeyDownWhenThePersonCameBackPressesNothing) {
    for (const HeldKey& held : {HeldKey{"Space", VK_SPACE, true}, HeldKey{"Enter", VK_RETURN, false}}) {
        SCOPED_TRACE(held.name);
        const Return& way = GetParam();
        HWND hearing = nullptr;
        if (way.atTheMainWindow && !ui->isLoaded(layouts::mainWindow())) {
            ASSERT_TRUE(ui->loadWindow(layouts::mainWindow(), nullptr, false));
        }
        if (way.atTheMainWindow) {
            hearing = ui->windowHandle(layouts::mainWindow());
            ASSERT_NE(hearing, nullptr);
        }
        if (!ui->isLoaded(reminder)) {
            SetCursorPos(1, 1); // away from where the windows open
            open();
            if (HasFatalFailure()) {
                return;
            }
        }
        hearing = way.atTheMainWindow ? hearing : window;
        SetForegroundWindow(window);
        ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == window; }, 3s)) << "the reminder did not become active";
        pumpFor(2s); // the guards of its opening and its activation are long over
        ASSERT_EQ(GetActiveWindow(), window) << "the reminder did not stay active";
        ASSERT_EQ(GetFocus(), powerOffNow) << "立即关机 should hold the focus";
        const int before = requests();

        ASSERT_TRUE(testing_input::sendKey(held.key, false));
        if (held.pushes) {
            ASSERT_TRUE(pumpUntil([&] { return pushed(); }, 2s)) << "Space down did not push 立即关机";
        } else {
            pumpFor(300ms);
        }
        tell(hearing, way);
        const DWORD backAt = GetTickCount();
        EXPECT_FALSE(pushed()) << "立即关机 was left pushed by the key that was down when " << way.name << " came";
        ASSERT_TRUE(testing_input::sendKey(held.key, false)); // an auto-repeat
        pumpFor(200ms);
        ASSERT_TRUE(testing_input::sendKey(held.key, true));
        pumpFor(300ms);
        EXPECT_EQ(requests(), before) << held.name << " down before " << way.name << " and up after it powered off";
        EXPECT_FALSE(pushed()) << "立即关机 was left pushed";
        EXPECT_EQ(GetCapture(), nullptr) << "立即关机 kept the mouse capture";
        EXPECT_EQ(GetActiveWindow(), window) << "the reminder was activated again: the test cannot tell";

        // A second after the return, a fresh Space acts.
        const DWORD waited = GetTickCount() - backAt;
        if (waited < 1500) {
            pumpFor(std::chrono::milliseconds(1500 - waited));
        }
        typeSpace();
        EXPECT_TRUE(pumpUntil([&] { return requests() == before + 1; }, 1s))
            << "a fresh Space 1.5 s after " << way.name << " did nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Returns, ReminderKeyHeldAcrossReturn, testing::ValuesIn(kReturns), nameOf<Return>);

// What the reminder asks to hear of comes from a DLL it loads itself, from
// the system folder only.
TEST_F(ReminderOnScreen, ItsSessionNotificationsComeFromTheSystemFolder) {
    open();
    if (HasFatalFailure()) {
        return;
    }
    const HMODULE wtsapi32 = GetModuleHandleW(L"wtsapi32.dll");
    ASSERT_NE(wtsapi32, nullptr) << "the reminder did not ask for the session's changes";
    wchar_t loaded[MAX_PATH]{};
    ASSERT_NE(GetModuleFileNameW(wtsapi32, loaded, MAX_PATH), 0u);
    wchar_t system[MAX_PATH]{};
    ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
    EXPECT_EQ(lstrcmpiW(loaded, (std::wstring(system) + L"\\wtsapi32.dll").c_str()), 0);
}

} // namespace
} // namespace tavmoor::toolkit::win32
