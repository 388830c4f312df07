// The main window's clock tick: the label it writes, and both triggers
// through timelines of ticks on a test clock, the nested tick inside the
// modal reminder included.
#include "layouts/roles.h"
#include "schedule/clock_label.h"
#include "schedule/clock_tick.h"
#include "schedule/range_check.h"
#include "schedule/reminder_countdown.h"
#include "schedule/settings_files.h"
#include "schedule/triggers.h"

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "fakes/timeline.h"
#include "layouts/countdown.h"
#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavmoor::schedule {

using layouts::MainWindow;

namespace {

using fakes::stamp;
using layouts::kWarningSecond;
using services::LocalTime;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

LocalTime at(int hour, int minute, int second, int day = 12) { return LocalTime{2026, 12, day, hour, minute, second}; }

// The stamp of a reminder opened on time in the minute before its set minute.
std::string warnedAt(int hour, int minute) { return stamp(at(hour, minute, kWarningSecond)); }

// Every second from `first` through `last`, stamped.
std::vector<std::string> everySecond(const LocalTime& first, const LocalTime& last) {
    std::vector<std::string> stamps;
    for (LocalTime t = first;; t = fakes::later(t, 1)) {
        stamps.push_back(stamp(t));
        if (t == last) {
            return stamps;
        }
    }
}

class Clock : public testing::Test {
protected:
    Clock() {
        ui.markLoaded(main);
        bindClock(ui, services, reminderShown, lateClose);
        // By default the user closes the reminder at once (its close box):
        // the countdown's own request is not part of the clock.
        ui.duringModal[&reminder] = [this] { closeReminder(); };
    }

    void setFields(std::string_view hour, std::string_view minute) { fakes::setFields(ui, hour, minute); }
    void tickAt(const LocalTime& time) { fakes::tickAt(ui, services, time); }

    // One tick a second, the first at `first`, the last at `last`.
    void tickThrough(const LocalTime& first, const LocalTime& last) {
        for (LocalTime t = first;; t = fakes::later(t, 1)) {
            tickAt(t);
            if (t == last) {
                return;
            }
        }
    }

    void closeReminder() {
        reminders.push_back(stamp(services.now) + (!reminderShown.empty() && reminderShown.back().late ? " late" : ""));
        reminderDates.push_back(services.now.day);
        ui.destroyWindow(reminder);
    }

    std::string label() { return ui.text(main, MainWindow::clockLabel); }

    // Power-off requests, stamped with the clock's time when they were made.
    class StampedServices : public fakes::FakeServices {
    public:
        bool exitWindows(unsigned flags) override {
            requests.push_back(stamp(now) + (flags == 12 ? "" : " flags " + std::to_string(flags)));
            return FakeServices::exitWindows(flags);
        }
        std::vector<std::string> requests;
    };

    const toolkit::WindowLayout& main = layouts::mainWindow();
    const toolkit::WindowLayout& reminder = layouts::reminderWindow();
    fakes::FakeToolkit ui;
    StampedServices services;
    RemindersShown reminderShown;
    std::optional<ClosedLateReminder> lateClose;
    std::vector<std::string> reminders;
    std::vector<int> reminderDates;
    std::vector<std::string>& requests = services.requests;
};

TEST_F(Clock, EveryTickRewritesTheLabel) {
    tickAt(at(4, 23, 57));
    EXPECT_EQ(label(), clockLabel(at(4, 23, 57)));
    tickAt(at(0, 0, 0, 13));
    EXPECT_EQ(label(), "2026\xc4\xea"
                       "12\xd4\xc2"
                       "13\xc8\xd5");
}

TEST_F(Clock, SetTimeReachedWhileRunning) {
    setFields("22", "30");
    tickThrough(at(22, 28, 0), at(22, 31, 30));
    EXPECT_THAT(reminders, ElementsAre(warnedAt(22, 29)));
    EXPECT_THAT(requests, ElementsAreArray(everySecond(at(22, 30, 0), at(22, 30, 59))));
}

TEST_F(Clock, TheReminderOpensModalOverTheMainWindow) {
    setFields("22", "30");
    tickAt(at(22, 29, kWarningSecond));
    EXPECT_THAT(ui.calls,
                testing::Contains(fakes::call({"loadWindow", gbk::窗口标题_提醒关机, "parent=Tavmoor dialog"})));
    EXPECT_EQ(reminderShown, (RemindersShown{{{2026, 12, 12, 22, 30}, false}}));
}

struct TimelineCase {
    const char* hour;
    const char* minute;
    LocalTime first;
    LocalTime last;
    std::vector<std::string> reminders;
    // First and last request, every second between; none when empty.
    std::vector<std::string> requests;
};

TEST_F(Clock, BothTriggersOverTheDay) {
    const std::vector<TimelineCase> cases{
        // On-the-hour times get their warning in minute 59 of the hour before.
        {"8", "0", at(7, 58, 0), at(8, 1, 30), {warnedAt(7, 59)}, {"08:00:00", "08:00:59"}},
        {"8", "00", at(7, 58, 0), at(8, 1, 30), {warnedAt(7, 59)}, {"08:00:00", "08:00:59"}},
        {"0", "0", at(23, 58, 0, 11), at(0, 1, 30, 12), {warnedAt(23, 59)}, {"00:00:00", "00:00:59"}},
        {"23", "0", at(22, 58, 0), at(23, 1, 0), {warnedAt(22, 59)}, {"23:00:00", "23:00:59"}},
        // Times that do not exist warn of nothing.
        {"24", "0", at(23, 58, 0, 11), at(0, 2, 0, 12), {}, {}},
        {"-1", "0", at(23, 58, 0, 11), at(0, 2, 0, 12), {}, {}},
        {"8", "60", at(8, 58, 0), at(9, 1, 0), {}, {}},
        // Both triggers read the fields as integers: the time warned of is the
        // time powered off, however it was written.
        {"08", "05", at(8, 3, 0), at(8, 6, 30), {warnedAt(8, 4)}, {"08:05:00", "08:05:59"}},
        {"09", "30", at(9, 28, 0), at(9, 31, 30), {warnedAt(9, 29)}, {"09:30:00", "09:30:59"}},
        {"22\r\n", "30\r\n", at(22, 28, 0), at(22, 31, 30), {warnedAt(22, 29)}, {"22:30:00", "22:30:59"}},
        {" 7", "30", at(7, 28, 0), at(7, 31, 30), {warnedAt(7, 29)}, {"07:30:00", "07:30:59"}},
        {"7.9", "30", at(7, 28, 0), at(7, 31, 30), {warnedAt(7, 29)}, {"07:30:00", "07:30:59"}},
        {"7", "30", at(7, 28, 0), at(7, 31, 30), {warnedAt(7, 29)}, {"07:30:00", "07:30:59"}},
        {"", "5", at(0, 3, 0), at(0, 6, 0), {warnedAt(0, 4)}, {"00:05:00", "00:05:59"}},
        // A minute field with no number in it sets no time.
        {"8", "", at(7, 58, 0), at(8, 1, 30), {}, {}},
        {"", "", at(23, 58, 0, 11), at(0, 2, 0, 12), {}, {}},
        {"8", "abc", at(7, 58, 0), at(8, 1, 30), {}, {}},
        // Nor does minute 0 with no number in the hour field.
        {"", "0", at(23, 58, 0, 11), at(0, 2, 0, 12), {}, {}},
        {"abc", "0", at(23, 58, 0, 11), at(0, 2, 0, 12), {}, {}},
        {" ", "0", at(23, 58, 0, 11), at(0, 2, 0, 12), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string{"fields "} + c.hour + " / " + c.minute);
        setFields(c.hour, c.minute);
        reminders.clear();
        requests.clear();
        reminderShown.clear();
        tickThrough(c.first, c.last);
        EXPECT_THAT(reminders, ElementsAreArray(c.reminders));
        if (c.requests.empty()) {
            EXPECT_THAT(requests, IsEmpty());
        } else {
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.front(), c.requests.front());
            EXPECT_EQ(requests.back(), c.requests.back());
            EXPECT_EQ(requests.size(), 60u) << "once a second through the set minute";
        }
    }
}

// The clock powers off only an occurrence whose reminder has been on screen
// in its minute before. A set minute reached unwarned (started in it, woken
// in it, the clock moved into it) opens the reminder late instead, and leaves
// the power-off to that reminder's countdown; here every reminder is closed
// at once, with none of the reminder window's handlers bound, so the set
// minute's own trigger alone is seen: for a late one it asks for nothing.
struct RunCase {
    const char* what;
    const char* hour;
    const char* minute;
    // The clock runs through each span, one tick a second; a span that
    // starts elsewhere than where the last ended is a jump of the clock.
    std::vector<std::pair<LocalTime, LocalTime>> spans;
    std::vector<std::string> reminders;
    // Every second of each span.
    std::vector<std::pair<LocalTime, LocalTime>> requests;
};

TEST_F(Clock, OnlyAWarnedOccurrenceIsPoweredOff) {
    const LocalTime newYearsEve{2026, 12, 31, 23, 59, kWarningSecond};
    const LocalTime newYear{2027, 1, 1, 0, 0, 0};
    // clang-format off
    const std::vector<RunCase> cases{
        {"started inside the warning half-minute", "22", "30", {{at(22, 29, 45), at(22, 31, 10)}},
         {"22:29:45 late"}, {}},
        {"started inside the set minute", "22", "30", {{at(22, 30, 10), at(22, 31, 10)}}, {"22:30:10 late"}, {}},
        {"started in its last second", "22", "30", {{at(22, 30, 59), at(22, 31, 10)}}, {"22:30:59 late"}, {}},
        {"started after it", "22", "30", {{at(22, 31, 0), at(22, 32, 0)}}, {}, {}},
        {"woken inside the set minute", "22", "30", {{at(21, 0, 0), at(21, 0, 5)}, {at(22, 30, 5), at(22, 31, 10)}},
         {"22:30:05 late"}, {}},
        {"woken after it", "22", "30", {{at(21, 0, 0), at(21, 0, 5)}, {at(22, 31, 0), at(22, 32, 0)}}, {}, {}},
        {"woken inside the warning half-minute", "22", "30",
         {{at(21, 0, 0), at(21, 0, 5)}, {at(22, 29, 40), at(22, 31, 0)}},
         {"22:29:40 late"}, {}},
        {"set back into the warned minute before", "22", "30",
         {{at(22, 29, kWarningSecond), at(22, 29, 50)}, {at(22, 29, 35), at(22, 31, 0)}},
         {warnedAt(22, 29)}, {{at(22, 30, 0), at(22, 30, 59)}}},
        {"set back into the warned set minute", "22", "30",
         {{at(22, 29, kWarningSecond), at(22, 31, 0)}, {at(22, 30, 5), at(22, 30, 20)}},
         {warnedAt(22, 29)}, {{at(22, 30, 0), at(22, 30, 59)}, {at(22, 30, 5), at(22, 30, 20)}}},
        {"set back inside a set minute warned late", "22", "30",
         {{at(22, 30, 10), at(22, 30, 40)}, {at(22, 30, 5), at(22, 31, 0)}}, {"22:30:10 late"}, {}},
        {"leading zeros, started inside", "07", "05", {{at(7, 5, 10), at(7, 6, 0)}}, {"07:05:10 late"}, {}},
        {"empty hour and minute 5, started inside", "", "5", {{at(0, 5, 10), at(0, 6, 0)}}, {"00:05:10 late"}, {}},
        {"empty hour and minute 0, started inside", "", "0", {{at(0, 0, 10), at(0, 1, 0)}}, {}, {}},
        {"midnight warned the day before", "0", "0", {{at(23, 59, kWarningSecond, 11), at(0, 0, 59, 12)}},
         {warnedAt(23, 59)}, {{at(0, 0, 0, 12), at(0, 0, 59, 12)}}},
        {"midnight warned in the old year", "0", "0", {{newYearsEve, fakes::later(newYear, 59)}},
         {warnedAt(23, 59)}, {{newYear, fakes::later(newYear, 59)}}},
        {"midnight, started inside", "0", "0", {{at(0, 0, 10), at(0, 1, 0)}}, {"00:00:10 late"}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFields(c.hour, c.minute);
        reminders.clear();
        requests.clear();
        reminderShown.clear();
        for (const auto& [first, last] : c.spans) {
            tickThrough(first, last);
        }
        std::vector<std::string> expected;
        for (const auto& [first, last] : c.requests) {
            const auto seconds = everySecond(first, last);
            expected.insert(expected.end(), seconds.begin(), seconds.end());
        }
        EXPECT_THAT(reminders, ElementsAreArray(c.reminders));
        EXPECT_THAT(requests, ElementsAreArray(expected));
    }
}

// The clock with the reminder window's handlers bound: each reminder is
// closed by the person (its close box or Esc) as it opens. A late one
// cancels nothing: its count would have shown 00 29 s after it opened, and
// the clock asks from its first tick after that, on every tick until two
// minutes after the set minute began. The count goes by ticks: a sleep
// holds it back; a sleep or clock moved past the occurrence, or back before
// its warning, leaves nothing to ask.
class ClockWithReminder : public Clock {
protected:
    ClockWithReminder() { bindReminder(ui, services, countdownRemaining, reminderShown, lateClose); }
    int countdownRemaining = 0;
};

TEST_F(ClockWithReminder, ALateReminderClosedAsItOpensPowersOffAfterItsCount) {
    // clang-format off
    const std::vector<RunCase> cases{
        {"started inside the set minute", "22", "30", {{at(22, 30, 10), at(22, 32, 10)}},
         {"22:30:10 late"}, {{at(22, 30, 40), at(22, 31, 59)}}},
        {"started inside the warning half-minute", "22", "30", {{at(22, 29, 45), at(22, 32, 10)}},
         {"22:29:45 late"}, {{at(22, 30, 15), at(22, 31, 59)}}},
        {"started in the set minute's last second", "22", "30", {{at(22, 30, 59), at(22, 32, 10)}},
         {"22:30:59 late"}, {{at(22, 31, 29), at(22, 31, 59)}}},
        // 10 ticks, a 30 s sleep: the count would show 00 on its 19th tick after it.
        {"a short sleep after the close", "22", "30", {{at(22, 30, 10), at(22, 30, 20)}, {at(22, 30, 50), at(22, 32, 10)}},
         {"22:30:10 late"}, {{at(22, 31, 9), at(22, 31, 59)}}},
        {"a sleep past the occurrence", "22", "30", {{at(22, 30, 10), at(22, 30, 20)}, {at(22, 32, 0), at(22, 33, 0)}},
         {"22:30:10 late"}, {}},
        {"woken the next morning", "22", "30", {{at(22, 30, 10), at(22, 30, 20)}, {at(8, 0, 0, 13), at(8, 1, 0, 13)}},
         {"22:30:10 late"}, {}},
        {"the clock set back before the warning, then forward again", "22", "30",
         {{at(22, 30, 10), at(22, 30, 20)}, {at(22, 20, 0), at(22, 20, 30)}, {at(22, 30, 50), at(22, 31, 30)}},
         {"22:30:10 late"}, {}},
        {"the clock set forward past the occurrence", "22", "30",
         {{at(22, 30, 10), at(22, 30, 20)}, {at(22, 35, 0), at(22, 36, 0)}}, {"22:30:10 late"}, {}},
        {"the next day warns on time and asks in its set minute", "22", "30",
         {{at(22, 30, 10), at(22, 30, 20)}, {at(22, 29, 0, 13), at(22, 32, 0, 13)}},
         {"22:30:10 late", warnedAt(22, 29)}, {{at(22, 30, 0, 13), at(22, 30, 59, 13)}}},
        {"on time: the set minute asks, as ever", "22", "30", {{at(22, 29, 0), at(22, 32, 0)}},
         {warnedAt(22, 29)}, {{at(22, 30, 0), at(22, 30, 59)}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFields(c.hour, c.minute);
        reminders.clear();
        requests.clear();
        reminderShown.clear();
        lateClose.reset();
        for (const auto& [first, last] : c.spans) {
            tickThrough(first, last);
        }
        std::vector<std::string> expected;
        for (const auto& [first, last] : c.requests) {
            const auto seconds = everySecond(first, last);
            expected.insert(expected.end(), seconds.begin(), seconds.end());
        }
        EXPECT_THAT(reminders, ElementsAreArray(c.reminders));
        EXPECT_THAT(requests, ElementsAreArray(expected));
    }
}

// The fields changed after the close: the time nobody set any more asks for
// nothing, even when they are changed back.
TEST_F(ClockWithReminder, FieldsChangedAfterALateCloseAskNothing) {
    setFields("22", "30");
    tickThrough(at(22, 30, 10), at(22, 30, 20));
    setFields("23", "30");
    tickAt(at(22, 30, 21));
    setFields("22", "30");
    tickThrough(at(22, 30, 22), at(22, 31, 59));
    EXPECT_THAT(reminders, ElementsAre("22:30:10 late"));
    EXPECT_THAT(requests, IsEmpty());
}

// The hour field changed to the hour now running while the user types: the
// set minute is here, unwarned, so the reminder opens instead of a power-off.
TEST_F(Clock, FieldsChangedToTheMinuteNowRunningOpenTheReminderLate) {
    setFields("21", "5");
    tickThrough(at(22, 4, 50), at(22, 5, 3));
    setFields("22", "5");
    tickThrough(at(22, 5, 4), at(22, 6, 0));
    EXPECT_THAT(reminders, ElementsAre("22:05:04 late"));
    EXPECT_THAT(requests, IsEmpty());
}

// A reminder whose window could not be made whole (no handles or desktop
// heap left for the window, its count label or its timer) warned nobody:
// each tick tries again, nothing is powered off while none is on screen,
// and the first one shown inside the set minute is late.
TEST_F(Clock, AReminderThatCouldNotBeShownWarnedNobody) {
    using Refuse = std::function<void(fakes::FakeToolkit&, bool)>;
    const auto refuseControl = [this](std::string_view name) {
        return [this, name](fakes::FakeToolkit& toolkit, bool on) {
            toolkit.failingControls.clear();
            if (on) {
                toolkit.failingControls.insert({&reminder, std::string{name}});
            }
        };
    };
    const std::vector<std::pair<const char*, Refuse>> cases{
        {"the window",
         [this](fakes::FakeToolkit& toolkit, bool on) {
             on ? void(toolkit.failingLoads.insert(&reminder)) : void(toolkit.failingLoads.erase(&reminder));
         }},
        {"its count label", refuseControl(layouts::ReminderWindow::countLabel)},
        {"its timer", refuseControl(layouts::ReminderWindow::countdownTimer)},
    };
    for (const auto& [what, refuse] : cases) {
        SCOPED_TRACE(what);
        reminders.clear();
        services.requests.clear();
        reminderShown.clear();
        setFields("22", "30");
        refuse(ui, true);
        tickThrough(at(22, 29, 0), at(22, 30, 10));
        EXPECT_THAT(reminders, IsEmpty());
        EXPECT_THAT(services.requests, IsEmpty());
        EXPECT_TRUE(reminderShown.empty());

        refuse(ui, false);
        tickThrough(at(22, 30, 11), at(22, 31, 30));
        EXPECT_THAT(reminders, ElementsAre("22:30:11 late"));
        EXPECT_THAT(services.requests, IsEmpty());
    }
}

TEST_F(Clock, TheNextDayGetsItsOwnReminder) {
    setFields("22", "30");
    tickThrough(at(22, 29, 0, 12), at(22, 31, 0, 12));
    tickThrough(at(22, 29, 0, 13), at(22, 31, 0, 13));
    EXPECT_THAT(reminders, ElementsAre(warnedAt(22, 29), warnedAt(22, 29)));
    EXPECT_THAT(reminderDates, ElementsAre(12, 13));
    EXPECT_EQ(requests.size(), 120u);
}

TEST_F(Clock, AChangedSetTimeGetsItsOwnReminder) {
    setFields("22", "30");
    tickThrough(at(22, 29, 0), at(22, 29, 40)); // closed with its close box at once
    setFields("22", "31");
    tickThrough(at(22, 29, 41), at(22, 32, 30));
    EXPECT_THAT(reminders, ElementsAre(warnedAt(22, 29), warnedAt(22, 30)));
    EXPECT_THAT(requests, ElementsAreArray(everySecond(at(22, 31, 0), at(22, 31, 59))));
}

TEST_F(Clock, AClosedReminderDoesNotReopenForTheSameSetTime) {
    setFields("22", "30");
    tickThrough(at(22, 29, kWarningSecond), at(22, 29, 59));
    EXPECT_THAT(reminders, ElementsAre(warnedAt(22, 29)));
    // Back to the same set time after a change: still the same occurrence.
    setFields("22", "31");
    tickAt(at(22, 29, 58));
    setFields("22", "30");
    tickAt(at(22, 29, 59));
    EXPECT_THAT(reminders, ElementsAre(warnedAt(22, 29)));
}

// One reminder per occurrence, however the clock moves: warned late on the
// 14th, woken in the last half minute of the 15th and warned again, then the
// clock set back a day, the 14th's occurrence is not warned a second time.
TEST_F(Clock, AClockSetBackNeverWarnsAgainOfAnOccurrenceWarnedBefore) {
    setFields("1", "59");
    tickThrough(at(1, 58, 45, 14), at(1, 58, 50, 14));
    tickAt(at(1, 58, kWarningSecond, 15));
    tickThrough(at(1, 58, 31, 14), at(1, 59, 30, 14));
    EXPECT_THAT(reminders, ElementsAre("01:58:45 late", warnedAt(1, 58)));
    EXPECT_THAT(reminderDates, ElementsAre(14, 15));
    EXPECT_THAT(requests, IsEmpty()) << "the 14th was warned late: its countdown alone decides";
}

// With 22:30 set, the tick of 22:29:30 opens the reminder; the ticks nested
// in its modal wait keep the label running, keep the reminder quiet and ask
// for power-off from 22:30:00 on.
TEST_F(Clock, TheClockTicksOnInsideTheModalReminder) {
    setFields("22", "30");
    std::vector<std::string> labels;
    ui.duringModal[&reminder] = [this, &labels] {
        reminders.push_back(stamp(services.now));
        for (LocalTime t = at(22, 29, 31); !(t == at(22, 30, 6)); t = fakes::later(t, 1)) {
            tickAt(t);
            labels.push_back(label());
        }
        ui.destroyWindow(reminder);
    };

    tickAt(at(22, 29, kWarningSecond));

    EXPECT_THAT(reminders, ElementsAre(warnedAt(22, 29))) << "opened once, not again from a nested tick";
    EXPECT_EQ(labels.front(), clockLabel(at(22, 29, 31)));
    EXPECT_EQ(labels.back(), clockLabel(at(22, 30, 5)));
    EXPECT_THAT(requests, ElementsAreArray(everySecond(at(22, 30, 0), at(22, 30, 5))));
    EXPECT_TRUE(ui.isLoaded(main));
    EXPECT_TRUE(ui.state(main).enabled) << "enabled again once the reminder is gone";
}

// Once a reminder is gone, the tick that waited on it reads the fields
// afresh: changed to the minute now running, they name an occurrence nobody
// was warned of, whose reminder opens late, at once.
TEST_F(Clock, FieldsChangedWhileTheReminderWasOpenAreReadAfresh) {
    setFields("22", "30");
    ui.duringModal[&reminder] = [this] {
        setFields("22", "29");
        closeReminder();
        ui.duringModal[&reminder] = [this] { closeReminder(); };
    };
    tickAt(at(22, 29, kWarningSecond));
    EXPECT_THAT(reminders, ElementsAre(warnedAt(22, 29), stamp(at(22, 29, kWarningSecond)) + " late"));
    EXPECT_THAT(requests, IsEmpty()) << "22:29 was never warned of";
    tickAt(at(22, 29, 31));
    EXPECT_THAT(reminders, ElementsAre(warnedAt(22, 29), stamp(at(22, 29, kWarningSecond)) + " late"));
    EXPECT_THAT(requests, IsEmpty());
}

TEST_F(Clock, TheTickEndsAtOnceWhenTheReminderTookTheMainWindowWithIt) {
    setFields("22", "30");
    ui.duringModal[&reminder] = [this] {
        ui.destroyWindow(main);
        ui.destroyWindow(reminder);
    };
    tickAt(at(22, 29, kWarningSecond));
    EXPECT_EQ(ui.calls.back(), fakes::call({"event destroyed", gbk::窗口标题_提醒关机}))
        << "nothing after the reminder went";
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_TRUE(ui.quitPosted);
}

// A tick reads each field once (again only after a reminder it opened) and
// writes the label every time (again after a reminder it opened). Nothing is kept from one tick to the next: a
// field changed in any way between two ticks is what the next one sees.
struct FieldChangeCase {
    const char* how;
    std::function<void()> change; // 22:30 becomes 22:29
};

TEST_F(Clock, EachTickReadsEachFieldOnceAndSeesEveryChangeOnTheNext) {
    const auto typed = [this] { setFields("22", "29"); };
    const std::vector<FieldChangeCase> cases{
        {"typed", typed},
        {"typed, then saved",
         [&] {
             typed();
             saveShutdownTime(ui, services);
         }},
        {"loaded from the settings files",
         [this] {
             services.files["1.txt"] = "22";
             services.files["2.txt"] = "29";
             loadShutdownTime(ui, services);
         }},
        {"typed, then checked on leaving the field",
         [&] {
             typed();
             checkMinute(ui);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        setFields("22", "30");
        reminderShown.clear();
        reminders.clear();
        ui.textReads.clear();
        tickAt(at(22, 28, 29));
        tickAt(at(22, 28, 30));
        c.change();
        ui.textReads.clear();
        const std::size_t labelWrites = ui.calls.size();
        tickAt(at(22, 28, 31));
        EXPECT_THAT(reminders, ElementsAre("22:28:31 late")) << "the changed time warned on the next tick";
        EXPECT_EQ(ui.textReads[std::string{MainWindow::hourField}], 2) << "once, and again after the reminder";
        EXPECT_EQ(ui.textReads[std::string{MainWindow::minuteField}], 2);
        ui.textReads.clear();
        tickAt(at(22, 28, 32));
        EXPECT_EQ(ui.textReads[std::string{MainWindow::hourField}], 1) << "a tick with no reminder reads once";
        EXPECT_EQ(ui.textReads[std::string{MainWindow::minuteField}], 1);
        EXPECT_EQ(label(), clockLabel(at(22, 28, 32)));
        int labelSets = 0;
        for (std::size_t i = labelWrites; i < ui.calls.size(); ++i) {
            labelSets += ui.calls[i].starts_with(fakes::call({"setText", MainWindow::clockLabel})) ? 1 : 0;
        }
        EXPECT_EQ(labelSets, 3) << "the label is written on every tick, and again after a reminder it opened";
    }
}

// The clock is read once a tick: a test clock a second further on at every
// read shows any second read as a different time.
TEST_F(Clock, EachTickReadsTheClockOnce) {
    services.secondsPerRead = 1;
    setFields("21", "0");
    reminderShown = {ShownReminder{{2026, 12, 12, 21, 0}, false}}; // warned, so a request could follow
    services.now = at(21, 59, 59);
    ui.raiseTick(main, MainWindow::secondTimer);
    EXPECT_EQ(services.timeReads, 1);
    EXPECT_EQ(label(), clockLabel(at(21, 59, 59)));
    EXPECT_THAT(requests, IsEmpty()) << "hour 21 and minute 0 never come from one reading";

    setFields("22", "30");
    services.timeReads = 0;
    services.now = at(22, 29, 29);
    ui.raiseTick(main, MainWindow::secondTimer);
    EXPECT_EQ(services.timeReads, 1);
    EXPECT_THAT(reminders, IsEmpty()) << "second 29 is too early, whatever the clock says a moment later";
}

} // namespace
} // namespace tavmoor::schedule
