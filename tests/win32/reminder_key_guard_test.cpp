// The reminder's key guard on 立即关机, on real windows with the real
// reminder handlers (the power request goes to the services double): it
// holds whenever the reminder takes the keyboard other than by a click on
// it, not only when it opens. Each way of becoming active that Wine can
// produce is tried two seconds after the opening, with the reminder left
// inactive meanwhile (it opened while the user typed in another window), and
// Space is then typed on the keyboard as a person types it.
#include "toolkit_fixture.h"

#include "fakes/fake_services.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/reminder_countdown.h"
#include "support/real_input.h"

#include <algorithm>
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

class ReminderKeyGuard;

// One way for the reminder to become the active window.
struct Activation {
    const char* name;
    std::function<void(ReminderKeyGuard&)> activate;
    bool guarded; // whether Space typed at once is swallowed
};

void PrintTo(const Activation& activation, std::ostream* out) { *out << activation.name; }

class ReminderKeyGuard : public ToolkitTest, public testing::WithParamInterface<Activation> {
protected:
    ReminderKeyGuard() { GetCursorPos(&pointerBefore_); }
    ~ReminderKeyGuard() override {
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
        schedule::bindReminder(*ui, services, countdownRemaining, remindersShown);
        ASSERT_TRUE(ui->loadWindow(reminder, nullptr, false));
        window = ui->windowHandle(reminder);
        powerOffNow = testing_support::controlOf(window, reminder, ReminderWindow::powerOffNowButton);
        ASSERT_NE(powerOffNow, nullptr);
        pumpFor(100ms);
        SetForegroundWindow(bystander);
        ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == bystander; }, 2s))
            << "the other window did not take the keyboard";
    }

    // Power-off requests made (the privilege's calls before each are not counted).
    int requests() const {
        return static_cast<int>(std::count(services.powerCalls.begin(), services.powerCalls.end(), "exitWindows 12"));
    }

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
    const schedule::RemindersShown remindersShown; // no occurrence: the count alone decides
    HWND bystander = nullptr;
    HWND window = nullptr;
    HWND powerOffNow = nullptr;

private:
    POINT pointerBefore_{};
};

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
    {"by SetForegroundWindow", [](ReminderKeyGuard& t) { SetForegroundWindow(t.window); }, true},
    {"by SetActiveWindow",     [](ReminderKeyGuard& t) { SetActiveWindow(t.window); }, true},
    {"when the window in front of it closed", [](ReminderKeyGuard& t) { DestroyWindow(t.bystander); }, true},
    {"when the window in front of it was hidden", [](ReminderKeyGuard& t) { ShowWindow(t.bystander, SW_HIDE); }, true},
    {"by a second load", [](ReminderKeyGuard& t) { t.ui->loadWindow(t.reminder, nullptr, false); }, true},
    {"by a click on its caption",
     [](ReminderKeyGuard& t) {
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

std::string nameOf(const testing::TestParamInfo<Activation>& info) {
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

INSTANTIATE_TEST_SUITE_P(Activations, ReminderKeyGuard, testing::ValuesIn(kActivations), nameOf);

} // namespace
} // namespace tavmoor::toolkit::win32
