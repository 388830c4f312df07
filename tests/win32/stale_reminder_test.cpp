// A reminder still open when the main clock finds the next occurrence due,
// on real windows: the real clock and reminder handlers on the real toolkit,
// on a test clock (the services double). The old window, whose destruction
// the toolkit defers, must not be taken back for the new occurrence: it goes,
// and a fresh reminder opens once it is gone.
// Two timers may notice the wake first: the main clock's tick, which finds
// the next occurrence due while the old reminder is open, and the old
// countdown's tick, which finds its own occurrence over and closes it. Each
// case holds one of them back from the wake on, so the other comes first
// whatever order Windows would have delivered them in.
#include "toolkit_fixture.h"

#include "fakes/fake_services.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/clock_tick.h"
#include "schedule/reminder_countdown.h"
#include "support/countdown_start.h"

#include <optional>
#include <ostream>
#include <string>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using layouts::MainWindow;
using layouts::ReminderWindow;
using testing_support::ToolkitTest;

// The timer that is stopped at the wake, so that the other one acts first.
enum class HeldBack { countdown, mainClock };

// What happens while the reminder's modal loop runs is driven from a thread
// timer, which that loop dispatches: the test's own pump waits outside it.

struct Script {
    Win32Toolkit* ui = nullptr;
    HeldBack heldBack = HeldBack::countdown;
    fakes::FakeServices* services = nullptr;
    DWORD startedAt = 0;
    HWND first = nullptr; // the reminder opened for the 12th
    DWORD firstAt = 0;
    bool woken = false;
    HWND fresh = nullptr; // the one opened after the wake
    std::wstring freshCount;
    bool firstGoneThen = false;
    bool timedOut = false;
    bool firstOpenAtTimeOut = false;
    bool done = false;
};
Script* script = nullptr;

std::wstring textOf(HWND window) {
    wchar_t text[32]{};
    GetWindowTextW(window, text, 32);
    return text;
}

void holdBack(const Script& s) {
    if (s.heldBack == HeldBack::countdown) {
        s.ui->setTimerPeriod(layouts::reminderWindow(), ReminderWindow::countdownTimer, 0);
    } else {
        s.ui->setTimerPeriod(layouts::mainWindow(), MainWindow::secondTimer, 0);
    }
}

void CALLBACK step(HWND, UINT, UINT_PTR, DWORD) {
    Script& s = *script;
    const auto& reminder = layouts::reminderWindow();
    const HWND open = s.ui->windowHandle(reminder);
    if (s.done) {
        return;
    }
    if (GetTickCount() - s.startedAt > 10000) {
        s.timedOut = true;
        s.firstOpenAtTimeOut = s.first != nullptr && IsWindow(s.first) != FALSE;
        s.done = true;
        s.ui->destroyWindow(reminder);
        return;
    }
    if (s.first == nullptr) {
        if (open != nullptr) {
            s.first = open;
            s.firstAt = GetTickCount();
        }
        return;
    }
    if (!s.woken) {
        if (GetTickCount() - s.firstAt >= 1500) {
            // The computer slept through the countdown and wakes in the next
            // day's warning half minute.
            s.services->now = {2026, 12, 13, 22, 29, 40};
            s.woken = true;
            holdBack(s);
        }
        return;
    }
    if (open != nullptr && open != s.first) {
        s.fresh = open;
        s.freshCount = textOf(testing_support::controlOf(open, reminder, ReminderWindow::countLabel));
        s.firstGoneThen = IsWindow(s.first) == FALSE;
        s.done = true;
        s.ui->destroyWindow(reminder); // closed with its close box
    }
}

struct Order {
    const char* name;
    HeldBack heldBack;
};

// With the countdown held back, the main clock's tick must close the old
// reminder itself; with the main clock held back, the old countdown closes
// it, and the tick waiting on it must open the fresh one, as no other tick
// will come.
constexpr Order kOrders[] = {
    {"TheMainClockFirst", HeldBack::countdown},
    {"TheCountdownFirst", HeldBack::mainClock},
};

void PrintTo(const Order& order, std::ostream* out) { *out << order.name; }

class StaleReminder : public ToolkitTest, public testing::WithParamInterface<Order> {};

TEST_P(StaleReminder, AReminderOpenForYesterdayMakesWayForAFreshOne) {
    fakes::FakeServices services;
    services.now = {2026, 12, 12, 22, 29, 31};
    schedule::RemindersShown reminderShown;
    int countdownRemaining = 0;
    std::optional<schedule::ClosedLateReminder> lateClose;
    const auto& main = layouts::mainWindow();
    schedule::bindClock(*ui, services, reminderShown, lateClose);
    schedule::bindReminder(*ui, services, countdownRemaining, reminderShown, lateClose);
    Script steps{ui.get(), GetParam().heldBack, &services, GetTickCount()};
    script = &steps;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, step);
    ASSERT_NE(timer, 0u);

    ASSERT_TRUE(ui->loadWindow(main, nullptr, false));
    ui->setText(main, MainWindow::hourField, "22");
    ui->setText(main, MainWindow::minuteField, "30");
    const bool finished = pumpUntil([&] { return steps.done; }, 15s);
    KillTimer(nullptr, timer);
    pumpUntil([&] { return !ui->isLoaded(layouts::reminderWindow()); }, 3s);
    script = nullptr;

    ASSERT_TRUE(finished);
    ASSERT_NE(steps.first, nullptr) << "no reminder opened for the 12th";
    ASSERT_FALSE(steps.timedOut) << "no fresh reminder opened after the wake: the old one "
                                 << (steps.firstOpenAtTimeOut ? "stayed on" : "went and none followed");
    EXPECT_TRUE(steps.firstGoneThen) << "the old reminder was still there beside the fresh one";
    EXPECT_EQ(steps.freshCount, testing_countdown::countdownStartWide())
        << "the fresh reminder does not count from the start";
    ASSERT_FALSE(reminderShown.empty());
    EXPECT_EQ(reminderShown.back().occurrence, (schedule::ReminderOccurrence{2026, 12, 13, 22, 30}));
    EXPECT_TRUE(services.powerCalls.empty());
    EXPECT_TRUE(IsWindowEnabled(ui->windowHandle(main))) << "the main window is enabled once the reminder is gone";
}

INSTANTIATE_TEST_SUITE_P(BothOrders, StaleReminder, testing::ValuesIn(kOrders),
                         [](const testing::TestParamInfo<Order>& info) { return std::string{info.param.name}; });

} // namespace
} // namespace tavmoor::toolkit::win32
