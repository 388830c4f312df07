// The reminder's key guard on 立即关机, on real windows with the real
// reminder handlers (the power request goes to the services double): it
// holds whenever the reminder takes the keyboard other than by a click on
// it, not only when it opens. Each way of becoming active that Wine can
// produce is tried two seconds after the opening, with the reminder left
// inactive meanwhile (it opened while the user typed in another window), and
// Space is then typed on the keyboard as a person types it. It holds again
// when the person comes back to the screen (a wake, the display on again, an
// unlock) while the reminder stayed active, whichever of the program's
// windows hears of it.
#include "toolkit_fixture.h"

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

    void open() {
        schedule::bindReminder(*ui, services, countdownRemaining, reminderShown, lateClose);
        ASSERT_TRUE(ui->loadWindow(reminder, nullptr, false));
        window = ui->windowHandle(reminder);
        powerOffNow = testing_support::controlOf(window, reminder, ReminderWindow::powerOffNowButton);
        ASSERT_NE(powerOffNow, nullptr);
        pumpFor(100ms);
    }

    // Power-off requests made (the privilege's calls before each are not counted).
    int requests() const { return fakes::powerOffRequests(services); }

    // Space pressed and released on the keyboard, and the time for it to arrive.
    void typeSpace() {
        ASSERT_TRUE(testing_input::pressKey(VK_SPACE));
        pumpFor(300ms);
    }

public:
    // What the ways of activation work on.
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
