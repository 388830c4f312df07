// The reminder window's countdown, its two buttons and its closing, against
// the toolkit double: alone, and opened by the main window's clock.
#include "schedule/reminder_countdown.h"

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "fakes/timeline.h"
#include "layouts/countdown.h"
#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/clock_label.h"
#include "shell/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavmoor::schedule {

using layouts::kCountdownStart;
using layouts::kCountdownStartText;
using layouts::kWarningSecond;
using layouts::MainWindow;
using layouts::ReminderWindow;

namespace {

using fakes::call;
using fakes::stamp;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(Countdown, TheCountShowsTwoDigitsBelowTen) {
    // clang-format off
    const std::vector<std::pair<int, std::string>> cases{
        {kCountdownStart, std::string{kCountdownStartText}},
        {10, "10"}, {9, "09"}, {1, "01"}, {0, "00"}, {-1, "0-1"}, {100, "100"},
    };
    // clang-format on
    for (const auto& [count, shown] : cases) {
        EXPECT_EQ(countdownText(count), shown) << count;
    }
}

TEST(Countdown, StartsFromTheCaptionTruncatedTowardZero) {
    // clang-format off
    const std::vector<std::pair<std::string, int>> cases{
        {std::string{kCountdownStartText}, kCountdownStart}, {"5", 5}, {"3.9", 3}, {"-3.9", -3}, {"\xa3\xb2\xa3\xb8", 28}, // full-width ２８
        {"", 0}, {"abc", 0}, {"1e300", INT_MAX}, {"-1e300", INT_MIN}, {"1e999", INT_MAX},
    };
    // clang-format on
    for (const auto& [caption, start] : cases) {
        EXPECT_EQ(countdownStart(caption), start) << caption;
    }
}

TEST(Countdown, TwentyTenAndTheLastFiveSecondsAreReadOut) {
    const std::vector<std::pair<int, bool>> cases{
        {28, false}, {21, false}, {20, true}, {19, false}, {11, false}, {10, true}, {9, false},  {6, false},
        {5, true},   {4, true},   {3, true},  {2, true},   {1, true},   {0, false}, {-1, false},
    };
    for (const auto& [count, read] : cases) {
        EXPECT_EQ(countAnnounced(count), read) << count;
    }
}

// The reminder window on its own, loaded as the clock loads it.
class Reminder : public testing::Test {
protected:
    Reminder() {
        ui.markLoaded(main);
        bindReminder(ui, services, countdownRemaining, reminderShown, lateClose);
    }

    bool open() const { return ui.isLoaded(reminder); }
    std::string caption() { return ui.text(reminder, ReminderWindow::countLabel); }
    int requests() const { return fakes::powerOffRequests(services); }

    // Loads the reminder modally; `during` runs in its nested loop.
    void openReminder(std::function<void()> during) {
        ui.duringModal[&reminder] = std::move(during);
        ui.loadWindow(reminder, &main, true);
    }

    const toolkit::WindowLayout& main = layouts::mainWindow();
    const toolkit::WindowLayout& reminder = layouts::reminderWindow();
    fakes::FakeToolkit ui;
    fakes::FakeServices services;
    int countdownRemaining = 0;
    RemindersShown reminderShown; // the reminder alone: no occurrence to outlive
    std::optional<ClosedLateReminder> lateClose;
};

TEST_F(Reminder, CountsDownFrom28AndAsksForPowerOffOnceAtTheEnd) {
    std::vector<std::string> captions;
    std::vector<int> requestsAfter;
    openReminder([&] {
        EXPECT_EQ(countdownRemaining, kCountdownStart);
        EXPECT_EQ(ui.state(reminder).timerPeriods[std::string{ReminderWindow::countdownTimer}], 1000);
        EXPECT_EQ(caption(), kCountdownStartText);
        while (open() && captions.size() < 40) {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
            captions.push_back(open() ? caption() : "(gone)");
            requestsAfter.push_back(requests());
        }
    });
    // The first tick shows the start once more, so the count takes one tick
    // more than it starts from.
    const std::size_t ticks = kCountdownStart + 1;
    ASSERT_EQ(captions.size(), ticks);
    EXPECT_EQ(captions[0], kCountdownStartText);
    EXPECT_EQ(std::stoi(captions[1]), kCountdownStart - 1);
    EXPECT_EQ(captions[ticks - 11], "10");
    EXPECT_EQ(captions[ticks - 10], "09");
    EXPECT_EQ(captions[ticks - 2], "01");
    EXPECT_EQ(captions[ticks - 1], "(gone)") << "the last tick closes the window";
    EXPECT_EQ(requestsAfter[ticks - 2], 0);
    EXPECT_EQ(requestsAfter[ticks - 1], 1);
    const auto& calls = ui.calls;
    const auto last = std::find(calls.begin(), calls.end(), call({"setText", ReminderWindow::countLabel, "00"}));
    ASSERT_NE(last, calls.end()) << "00 is shown at the end";
    EXPECT_EQ(*(last + 1), call({"setTimerPeriod", ReminderWindow::countdownTimer, "0"}));
    EXPECT_EQ(*(last + 2), call({"destroyWindow", gbk::窗口标题_提醒关机}));
    EXPECT_TRUE(ui.state(main).enabled) << "the main window is enabled again";
}

TEST_F(Reminder, PowerOffNowAsksAtOnceAndTheCountdownGoesOn) {
    openReminder([&] {
        for (int i = 0; i < 5; ++i) {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
        }
        ui.raiseClicked(reminder, ReminderWindow::powerOffNowButton);
        EXPECT_EQ(requests(), 1);
        ui.raiseClicked(reminder, ReminderWindow::powerOffNowButton);
        EXPECT_EQ(requests(), 2);
        EXPECT_TRUE(open());
        EXPECT_EQ(countdownRemaining, kCountdownStart - 5) << "the count is untouched";
        while (open()) {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
        }
    });
    EXPECT_EQ(requests(), 3) << "two clicks and the end of the countdown";
}

TEST_F(Reminder, ARefusedRequestAtTheEndStillClosesTheWindow) {
    services.adjustLastError = 1300;
    openReminder([&] {
        for (int i = 0; i < kCountdownStart + 1; ++i) {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
        }
    });
    EXPECT_FALSE(open());
    EXPECT_EQ(services.powerCalls.back(), "closeToken") << "asked, and refused";
    EXPECT_THAT(ui.messageBoxes, IsEmpty());
}

TEST_F(Reminder, ACaptionChangedInTheLayoutStartsTheCountFromItsTruncatedValue) {
    for (const auto& [caption, ticks] : std::vector<std::pair<std::string, int>>{{"5", 6}, {"3.9", 4}, {"0", 1}}) {
        SCOPED_TRACE(caption);
        ui.state(reminder).texts[std::string{ReminderWindow::countLabel}] = caption;
        reminderCreated(ui, countdownRemaining);
        int count = 0;
        while (open() && count < 40) {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
            ++count;
        }
        EXPECT_EQ(count, ticks);
    }
}

TEST_F(Reminder, KeysCannotPressPowerOffNowForItsFirstSecondAndCancelIsLeftAlone) {
    std::map<std::string, int, std::less<>> guards;
    openReminder([&] { guards = ui.state(reminder).keyGuards; });
    EXPECT_EQ(guards,
              (std::map<std::string, int, std::less<>>{{std::string{ReminderWindow::powerOffNowButton}, 1000}}));
}

// What a screen-reader user hears: the warning and the count as the window
// opens, then the count as the label shows 20, 10, 05, 04, 03, 02 and 01.
TEST_F(Reminder, TheWarningAndSomeCountsAreReadOut) {
    std::vector<std::string> heard;
    openReminder([&] {
        while (open()) {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
        }
    });
    std::string shown{kCountdownStartText};
    for (const auto& line : ui.calls) {
        if (line.rfind(call({"setText", ReminderWindow::countLabel, ""}), 0) == 0) {
            shown = line.substr(call({"setText", ReminderWindow::countLabel, ""}).size());
        } else if (line == call({"announce", ReminderWindow::countLabel})) {
            heard.push_back(shown);
        } else if (line == call({"announce", ReminderWindow::messageLabel})) {
            heard.push_back("warning");
        }
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"warning", std::string{kCountdownStartText}, "20", "10", "05", "04",
                                               "03", "02", "01"}));
}

TEST_F(Reminder, ClosedWithoutAButtonTheCountdownStopsAndNothingIsAsked) {
    openReminder([&] {
        for (int i = 0; i < 10; ++i) {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
        }
        // Esc and the close box: WM_CLOSE, no close-query handler, destroyed.
        EXPECT_TRUE(ui.raiseCloseQuery(reminder));
        ui.destroyWindow(reminder);
    });
    EXPECT_FALSE(open());
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(ui.state(main).enabled);
}

// The whole program: the main window's clock opens the reminder.
class ReminderInTheProgram : public testing::Test {
protected:
    ReminderInTheProgram() {
        shell::bindProgram(ui, services, state);
        services.files["1.txt"] = "22";
        services.files["2.txt"] = "30";
        ui.loadWindow(main, nullptr, false);
    }

    void tickMainAt(const services::LocalTime& time) { fakes::tickAt(ui, services, time); }

    int requests() const { return fakes::powerOffRequests(services); }

    void setFields(std::string_view hour, std::string_view minute) { fakes::setFields(ui, hour, minute); }

    int remindersOpened() const {
        return static_cast<int>(std::count_if(ui.calls.begin(), ui.calls.end(), [](const std::string& line) {
            return line.rfind(call({"loadWindow", gbk::窗口标题_提醒关机}), 0) == 0;
        }));
    }

    // What one night looked like: when the first power-off request came,
    // and when the reminder window went away.
    struct Night {
        std::string firstRequest;
        std::string closed;
    };

    // The main clock opens the reminder at `opens`; its countdown ticks once
    // a second, the main clock ticking with it, nested. After
    // `ticksBeforeSleep` ticks the computer sleeps and the next tick comes
    // at `wakes` (or the clock is moved there).
    Night nightOf(const services::LocalTime& opens, int ticksBeforeSleep, const services::LocalTime& wakes) {
        Night night;
        int ticks = 0;
        ui.duringModal[&reminder] = [&] {
            while (ui.isLoaded(reminder) && ticks < 100) {
                services.now = ticks == ticksBeforeSleep ? wakes : fakes::later(services.now, 1);
                ++ticks;
                ui.raiseTick(reminder, ReminderWindow::countdownTimer);
                if (!ui.isLoaded(reminder)) {
                    night.closed = stamp(services.now);
                    break;
                }
                ui.raiseTick(main, MainWindow::secondTimer);
            }
        };
        tickMainAt(opens);
        if (!services.exitTimes.empty()) {
            night.firstRequest = stamp(services.exitTimes.front());
        }
        return night;
    }

    const toolkit::WindowLayout& main = layouts::mainWindow();
    const toolkit::WindowLayout& reminder = layouts::reminderWindow();
    fakes::FakeToolkit ui;
    fakes::FakeServices services;
    shell::ProgramState state;
};

TEST_F(ReminderInTheProgram, CancelEndsTheProgramWhateverStateTheMainWindowWasIn) {
    enum class Shown { hidden, shown, minimised };
    for (const Shown before : {Shown::hidden, Shown::shown, Shown::minimised}) {
        SCOPED_TRACE(static_cast<int>(before));
        if (!ui.isLoaded(main)) {
            ui.quitPosted = false;
            state.reminderShown.clear();
            ui.loadWindow(main, nullptr, false);
        }
        ui.setVisible(main, before != Shown::hidden);
        if (before == Shown::minimised) {
            ui.state(main).positionState = toolkit::PositionState::minimised;
        }
        ui.duringModal[&reminder] = [&] {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
            ui.calls.clear();
            ui.raiseClicked(reminder, ReminderWindow::cancelButton);
        };
        tickMainAt({2026, 12, 12, 22, 29, kWarningSecond});

        std::vector<std::string> steps;
        for (const auto& line : ui.calls) {
            if (line.rfind("loadWindow", 0) == 0 || line.rfind("destroyWindow", 0) == 0) {
                steps.push_back(line);
            }
        }
        EXPECT_THAT(steps, ElementsAre("loadWindow Tavmoor", "destroyWindow Tavmoor",
                                       call({"destroyWindow", gbk::窗口标题_提醒关机})));
        EXPECT_EQ(ui.calls.back(), call({"event destroyed", gbk::窗口标题_提醒关机}))
            << "the suspended tick touches nothing once the main window is gone";
        EXPECT_FALSE(ui.isLoaded(main));
        EXPECT_FALSE(ui.isLoaded(reminder));
        EXPECT_TRUE(ui.quitPosted) << "no window left: the program ends";
        EXPECT_EQ(requests(), 0);
    }
}

TEST_F(ReminderInTheProgram, ClosedReminderLeavesTheSetMinuteToTheClock) {
    ui.duringModal[&reminder] = [&] {
        for (int second = kWarningSecond + 1; second < 40; ++second) {
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
            tickMainAt({2026, 12, 12, 22, 29, second}); // the main clock ticks on, nested
        }
        ui.destroyWindow(reminder);
    };
    tickMainAt({2026, 12, 12, 22, 29, kWarningSecond});
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(ui.state(main).enabled);

    tickMainAt({2026, 12, 12, 22, 30, 0});
    EXPECT_EQ(requests(), 1) << "the exact-time trigger still acts";
}

// Started (or woken) inside the set minute: the reminder opens late, and its
// countdown alone asks for power-off, once, at its end; the clock asks for
// nothing in that minute, even after the reminder was closed without a button.
TEST_F(ReminderInTheProgram, ALateReminderAloneDecidesItsSetMinute) {
    int second = 10;
    ui.duringModal[&reminder] = [&] {
        while (ui.isLoaded(reminder)) {
            tickMainAt({2026, 12, 12, 22, 30, ++second});
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
        }
    };
    tickMainAt({2026, 12, 12, 22, 30, 10});
    EXPECT_EQ(second, 10 + kCountdownStart + 1) << "the countdown ran its ticks";
    EXPECT_EQ(requests(), 1) << "the countdown's request alone";
    while (second < 59) {
        tickMainAt({2026, 12, 12, 22, 30, ++second});
    }
    EXPECT_EQ(requests(), 1);
}

// Closed by its close box or Esc, a late reminder cancels nothing: its
// power-off comes on the main clock's first tick after its count would
// have shown 00 (29 s after it opened), never sooner, and is asked again on
// every tick until the occurrence is over (two minutes after the set minute
// began). The main clock and the count tick once a second, the count just
// after the clock.
TEST_F(ReminderInTheProgram, ALateReminderClosedByThePersonPowersOffAtItsCountsEnd) {
    struct Case {
        const char* what;
        services::LocalTime opens;
        int ticksSeen; // the count's ticks before the close
        bool byEsc;    // Esc, or the close box: both WM_CLOSE
        const char* firstRequest;
    };
    const auto on = [](int minute, int second) { return services::LocalTime{2026, 12, 12, 22, minute, second}; };
    // clang-format off
    const std::vector<Case> cases{
        // what                                   opens       ticks  Esc    asks from (00 shown at opens + 29)
        {"started in the set minute, closed at once", on(30, 10), 0,  true,  "22:30:40"},
        {"started in the set minute, Esc after 3 s",  on(30, 10), 3,  true,  "22:30:40"},
        {"close box after 3 s",                       on(30, 10), 3,  false, "22:30:40"},
        {"woken at 22:29:45, closed after 5 s",       on(29, 45), 5,  true,  "22:30:15"},
        {"typed at 22:29:31, closed as 01 showed",    on(29, 31), 28, true,  "22:30:01"},
        {"started at 22:29:31, closed after 27 s",    on(29, 31), 27, false, "22:30:01"},
        {"started at 22:30:59, closed after 10 s",    on(30, 59), 10, true,  "22:31:29"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.reminderShown.clear();
        state.lateClose.reset();
        services.exitTimes.clear();
        int ticks = 0;
        ui.duringModal[&reminder] = [&] {
            for (; ticks < c.ticksSeen; ++ticks) {
                tickMainAt(fakes::later(services.now, 1));
                ui.raiseTick(reminder, ReminderWindow::countdownTimer);
            }
            ASSERT_TRUE(ui.raiseCloseQuery(reminder)) << "nothing holds the close up";
            ui.destroyWindow(reminder);
        };
        tickMainAt(c.opens);
        ASSERT_FALSE(ui.isLoaded(reminder));
        ui.duringModal[&reminder] = [&] { FAIL() << "the reminder opened twice"; };
        const services::LocalTime end{2026, 12, 12, 22, 33, 0};
        for (services::LocalTime t = fakes::later(services.now, 1); !(t == end); t = fakes::later(t, 1)) {
            tickMainAt(t);
        }
        ASSERT_FALSE(services.exitTimes.empty()) << "the power-off never came";
        EXPECT_EQ(stamp(services.exitTimes.front()), c.firstRequest);
        EXPECT_EQ(stamp(services.exitTimes.back()), "22:31:59") << "asked again on every tick while due";
        std::vector<std::string> asked;
        std::vector<std::string> everySecond;
        for (std::size_t i = 0; i < services.exitTimes.size(); ++i) {
            asked.push_back(stamp(services.exitTimes[i]));
            everySecond.push_back(stamp(fakes::later(services.exitTimes.front(), static_cast<int>(i))));
        }
        EXPECT_EQ(asked, everySecond);
        EXPECT_TRUE(ui.isLoaded(main));
        EXPECT_TRUE(ui.state(main).enabled);
    }
}

// A late reminder the program closed itself, its occurrence over (woken
// past it), was closed by nobody: it leaves nothing to ask, even with the
// clock then set back into the set minute.
TEST_F(ReminderInTheProgram, ALateReminderClosedAsOverdueLeavesNothingToAsk) {
    ui.duringModal[&reminder] = [&] {
        tickMainAt({2026, 12, 12, 22, 30, 11});
        ui.raiseTick(reminder, ReminderWindow::countdownTimer);
        services.now = {2026, 12, 12, 22, 32, 5}; // woken past the occurrence
        ui.raiseTick(reminder, ReminderWindow::countdownTimer);
    };
    tickMainAt({2026, 12, 12, 22, 30, 10});
    ASSERT_FALSE(ui.isLoaded(reminder)) << "closed as overdue";
    for (services::LocalTime t{2026, 12, 12, 22, 30, 20}; t.minute < 32; t = fakes::later(t, 1)) {
        tickMainAt(t); // the clock set back into the set minute
    }
    EXPECT_EQ(requests(), 0);
}

// 取消关机 still ends the program, late or not: nothing is asked then.
TEST_F(ReminderInTheProgram, CancelInALateReminderAsksNothing) {
    ui.duringModal[&reminder] = [&] {
        tickMainAt({2026, 12, 12, 22, 30, 11});
        ui.raiseTick(reminder, ReminderWindow::countdownTimer);
        ui.raiseClicked(reminder, ReminderWindow::cancelButton);
    };
    tickMainAt({2026, 12, 12, 22, 30, 10});
    EXPECT_FALSE(ui.isLoaded(main));
    EXPECT_TRUE(ui.quitPosted);
    EXPECT_FALSE(state.lateClose) << "no power-off is left behind";
    EXPECT_EQ(requests(), 0);
}

// A countdown belongs to its occurrence: resumed after a sleep (or with the
// clock moved forward) it goes on while the set minute and the one after it
// last, and closes without asking from two minutes after the set minute
// began. A clock set back changes nothing: the count goes by its ticks.
TEST_F(ReminderInTheProgram, ACountdownThatOutlivedItsOccurrenceClosesAndAsksNothing) {
    struct Case {
        const char* what;
        const char* hour;
        const char* minute;
        services::LocalTime opens;
        int ticksBeforeSleep; // -1: no sleep
        services::LocalTime wakes;
        const char* firstRequest; // "" for none
        const char* closed;
    };
    // December 2026: on(day, hour, minute, second).
    const auto on = [](int day, int hour, int minute, int second) {
        return services::LocalTime{2026, 12, day, hour, minute, second};
    };
    // clang-format off
    const std::vector<Case> cases{
        // what                                  set        opens                 ticks  wakes                 asks        closes
        {"no sleep",                             "22", "30", on(12, 22, 29, kWarningSecond), -1, {},                     "22:29:59", "22:29:59"},
        {"woken 22:31:50, late in the count",    "22", "30", on(12, 22, 29, kWarningSecond), 20, on(12, 22, 31, 50),     "22:31:58", "22:31:58"},
        {"woken 22:31:50, early: ends at 22:32", "22", "30", on(12, 22, 29, kWarningSecond), 4,  on(12, 22, 31, 50),     "",         "22:32:00"},
        {"woken at 22:32:00",                    "22", "30", on(12, 22, 29, kWarningSecond), 4,  on(12, 22, 32, 0),      "",         "22:32:00"},
        {"woken the next morning",               "22", "30", on(12, 22, 29, kWarningSecond), 4,  on(13, 8, 0, 0),        "",         "08:00:00"},
        {"woken in the set minute: clock asks",  "22", "30", on(12, 22, 29, kWarningSecond), 4,  on(12, 22, 30, 20),     "22:30:20", "22:30:44"},
        {"late reminder at the minute's end",    "22", "30", on(12, 22, 30, 59), -1, {},                     "22:31:28", "22:31:28"},
        {"the clock set back two hours",         "22", "30", on(12, 22, 29, kWarningSecond), 4,  on(12, 20, 29, 34),     "20:29:58", "20:29:58"},
        {"midnight, woken at 00:02:00",          "0",  "0",  on(12, 23, 59, kWarningSecond), 4,  on(13, 0, 2, 0),        "",         "00:02:00"},
        {"midnight, no sleep",                   "0",  "0",  on(12, 23, 59, kWarningSecond), -1, {},                     "23:59:59", "23:59:59"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.reminderShown.clear();
        services.exitTimes.clear();
        ui.calls.clear();
        setFields(c.hour, c.minute);
        const Night night = nightOf(c.opens, c.ticksBeforeSleep, c.wakes);
        EXPECT_EQ(night.firstRequest, c.firstRequest);
        EXPECT_EQ(night.closed, c.closed);
        EXPECT_FALSE(ui.isLoaded(reminder));
        EXPECT_TRUE(ui.state(main).enabled) << "the main window is as after any close of the reminder";
        EXPECT_EQ(remindersOpened(), 1);
    }
}

// A countdown that Windows refuses to start would stand at its start for ever with
// the main window disabled: the reminder's load fails as one short of a
// control does. Nothing is left on screen, the occurrence stays unwarned,
// and the next tick tries again.
TEST_F(ReminderInTheProgram, ACountdownThatCannotStartWarnedNobodyAndTheNextTickTriesAgain) {
    ui.refusedTimers.insert({&reminder, std::string{ReminderWindow::countdownTimer}});
    ui.duringModal[&reminder] = [&] { ADD_FAILURE() << "a reminder that cannot count stayed open"; };
    tickMainAt({2026, 12, 12, 22, 29, kWarningSecond});
    EXPECT_FALSE(ui.isLoaded(reminder));
    EXPECT_TRUE(ui.state(main).enabled);
    EXPECT_TRUE(state.reminderShown.empty()) << "the occurrence was marked as warned";
    EXPECT_EQ(remindersOpened(), 1);

    ui.refusedTimers.clear();
    std::string caption;
    ui.duringModal[&reminder] = [&] {
        caption = ui.text(reminder, ReminderWindow::countLabel);
        ui.destroyWindow(reminder);
    };
    tickMainAt({2026, 12, 12, 22, 29, 31});
    EXPECT_EQ(remindersOpened(), 2);
    EXPECT_EQ(caption, kCountdownStartText);
    ASSERT_FALSE(state.reminderShown.empty());
    EXPECT_EQ(state.reminderShown.back().occurrence, (ReminderOccurrence{2026, 12, 12, 22, 30}));
    EXPECT_TRUE(ui.state(main).enabled);
}

// A reminder warns of one occurrence. One still open when the clock finds
// another due (the computer slept through its countdown and woke in the next
// day's warning half minute or set minute, or the clock was moved by about a
// day) is not reused: it closes, and a fresh one opens for the new occurrence
// at once, with its count from the start, its key guard and its announcement, and
// its own countdown decides. Whichever of the two clocks ticks first.
TEST_F(ReminderInTheProgram, AReminderStillOpenForAnEarlierOccurrenceMakesWayForAFreshOne) {
    struct Case {
        const char* what;
        services::LocalTime wakes;
        const char* asks; // the first request: the set minute's, or the late countdown's end
        bool late;
    };
    const auto on = [](int day, int hour, int minute, int second) {
        return services::LocalTime{2026, 12, day, hour, minute, second};
    };
    // clang-format off
    const std::vector<Case> cases{
        {"woken in the next day's warning half minute", on(13, 22, 29, 40), "22:30:09", true},
        {"woken in the next day's set minute",          on(13, 22, 30, 20), "22:30:49", true},
        {"the clock set back a day, before the set time", on(11, 22, 29, 45), "22:30:14", true},
        {"the clock set back a day, to its warning second",    on(11, 22, 29, kWarningSecond), "22:29:59", false},
        {"the clock set forward a day, into the set minute", on(13, 22, 30, 0), "22:30:29", true},
    };
    // clang-format on
    for (const bool mainClockFirst : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string{c.what} + (mainClockFirst ? ", the main clock first" : ", the reminder first"));
            state.reminderShown.clear();
            services.exitTimes.clear();
            ui.calls.clear();
            setFields("22", "30");
            struct Opening {
                std::string at;
                std::string caption;
                std::vector<std::string> calls; // made while it was created
            };
            std::vector<Opening> openings;
            ui.duringModal[&reminder] = [&] {
                openings.push_back({stamp(services.now), ui.text(reminder, ReminderWindow::countLabel),
                                    std::vector<std::string>(ui.calls.begin(), ui.calls.end())});
                const bool first = openings.size() == 1;
                for (int tick = 0; ui.isLoaded(reminder) && tick < 100; ++tick) {
                    const bool wakes = first && tick == 4;
                    services.now = wakes ? c.wakes : fakes::later(services.now, 1);
                    if (wakes && mainClockFirst) {
                        ui.raiseTick(main, MainWindow::secondTimer);
                        if (ui.isLoaded(reminder)) {
                            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
                        }
                        continue;
                    }
                    ui.raiseTick(reminder, ReminderWindow::countdownTimer);
                    if (ui.isLoaded(reminder)) {
                        ui.raiseTick(main, MainWindow::secondTimer);
                    }
                }
            };
            tickMainAt(on(12, 22, 29, kWarningSecond));

            ASSERT_EQ(remindersOpened(), 2) << "the old reminder was reused";
            ASSERT_EQ(openings.size(), 2u);
            EXPECT_EQ(openings[1].at, stamp(c.wakes)) << "the fresh reminder opens at once";
            EXPECT_EQ(openings[1].caption, kCountdownStartText);
            const auto& created = openings[1].calls;
            const auto load = std::find_if(created.rbegin(), created.rend(), [](const std::string& line) {
                return line.rfind(call({"loadWindow", gbk::窗口标题_提醒关机}), 0) == 0;
            });
            const std::vector<std::string> sinceLoad(load.base(), created.end());
            EXPECT_THAT(sinceLoad, testing::Contains(call({"setKeyGuard", ReminderWindow::powerOffNowButton, "1000"})));
            EXPECT_THAT(sinceLoad, testing::Contains(call({"announce", ReminderWindow::countLabel})));
            const auto old = std::find(created.begin(), load.base(), call({"destroyWindow", gbk::窗口标题_提醒关机}));
            EXPECT_NE(old, load.base()) << "the old reminder was closed before";
            ASSERT_FALSE(state.reminderShown.empty());
            EXPECT_EQ(state.reminderShown.back().occurrence,
                      (ReminderOccurrence{c.wakes.year, c.wakes.month, c.wakes.day, 22, 30}));
            EXPECT_EQ(state.reminderShown.back().late, c.late);
            ASSERT_FALSE(services.exitTimes.empty()) << "nothing was asked";
            EXPECT_EQ(stamp(services.exitTimes.front()), c.asks);
            EXPECT_EQ(services.exitTimes.front().day, c.wakes.day);
            EXPECT_FALSE(ui.isLoaded(reminder));
            EXPECT_TRUE(ui.state(main).enabled);
        }
    }
}

// The clock's label once the reminder is gone shows the time then, even when
// the clock moved with no tick since the last one inside the reminder's wait
// (the computer slept, the clock was set back): not a second left from before.
TEST_F(ReminderInTheProgram, OnceTheReminderIsGoneTheLabelShowsTheTimeThen) {
    const services::LocalTime opens{2026, 12, 12, 22, 29, kWarningSecond};
    const std::vector<std::pair<const char*, services::LocalTime>> cases{
        {"no change", {2026, 12, 12, 22, 29, 31}},
        {"the clock set back an hour", {2026, 12, 12, 21, 29, 31}},
        {"woken the next morning", {2026, 12, 13, 7, 0, 5}},
        {"the clock set back a second", {2026, 12, 12, 22, 29, kWarningSecond}},
    };
    for (const auto& [what, closedAt] : cases) {
        SCOPED_TRACE(what);
        state.reminderShown.clear();
        ui.duringModal[&reminder] = [&, closedAt = closedAt] {
            tickMainAt(fakes::later(opens, 1));
            ui.raiseTick(reminder, ReminderWindow::countdownTimer);
            services.now = closedAt;
            EXPECT_TRUE(ui.raiseCloseQuery(reminder)); // the close box
            ui.destroyWindow(reminder);
        };
        tickMainAt(opens);
        ASSERT_EQ(remindersOpened(), 1);
        EXPECT_EQ(ui.text(main, MainWindow::clockLabel), clockLabel(closedAt));
        ui.calls.clear();
    }
}

// An overdue countdown's occurrence is over: the clock opens no second
// reminder for it and asks nothing; the next day's warns as usual.
TEST_F(ReminderInTheProgram, AfterAnOverdueCountdownTheNextDayWarnsAgain) {
    const Night night = nightOf({2026, 12, 12, 22, 29, kWarningSecond}, 4, {2026, 12, 13, 8, 0, 0});
    ASSERT_EQ(night.closed, "08:00:00");
    ASSERT_EQ(remindersOpened(), 1);
    ui.duringModal[&reminder] = [&] { ADD_FAILURE() << "a reminder at " << stamp(services.now); };
    const services::LocalTime nextOpening{2026, 12, 13, 22, 29, kWarningSecond};
    for (auto t = services::LocalTime{2026, 12, 13, 8, 0, 1}; !(t == nextOpening); t = fakes::later(t, 1)) {
        tickMainAt(t);
    }
    EXPECT_TRUE(services.exitTimes.empty()) << "asked at " << stamp(services.exitTimes.front());

    ui.calls.clear();
    const Night next = nightOf(nextOpening, -1, {});
    EXPECT_EQ(next.closed, "22:29:59");
    EXPECT_EQ(remindersOpened(), 1);
    EXPECT_EQ(next.firstRequest, "22:29:59");
}

} // namespace
} // namespace tavmoor::schedule
