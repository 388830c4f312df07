// The main window's clock: the label's text, and both triggers through
// timelines of ticks on a test clock, the nested tick inside the modal
// reminder included.
#include "layouts/roles.h"
#include "schedule/clock_label.h"
#include "schedule/clock_tick.h"
#include "schedule/range_check.h"
#include "schedule/settings_files.h"
#include "schedule/triggers.h"

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavmoor::schedule {

using layouts::MainWindow;

namespace {

using services::LocalTime;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

LocalTime at(int hour, int minute, int second, int day = 12) { return LocalTime{2026, 12, day, hour, minute, second}; }

std::string stamp(const LocalTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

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

// The label.

struct LabelCase {
    LocalTime time;
    const char* utf8; // as it reads, for the failure message
    std::string gbk;
};

TEST(ClockLabel, ShowsTheDateAndTheTimeUpToItsLastNonZeroPart) {
    // clang-format off
    const std::vector<LabelCase> cases{
        {{2014, 4, 20, 4, 23, 57}, "2014年4月20日4时23分57秒",
         "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "4\xca\xb1" "23\xb7\xd6" "57\xc3\xeb"},
        {{2014, 4, 20, 4, 23, 0}, "2014年4月20日4时23分", "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "4\xca\xb1" "23\xb7\xd6"},
        {{2014, 4, 20, 4, 0, 0}, "2014年4月20日4时", "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "4\xca\xb1"},
        {{2014, 4, 20, 0, 0, 0}, "2014年4月20日", "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5"},
        {{2014, 4, 20, 0, 0, 7}, "2014年4月20日0时0分7秒",
         "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "0\xca\xb1" "0\xb7\xd6" "7\xc3\xeb"},
        {{2014, 4, 20, 0, 5, 0}, "2014年4月20日0时5分", "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "0\xca\xb1" "5\xb7\xd6"},
        {{2027, 1, 1, 0, 0, 0}, "2027年1月1日", "2027\xc4\xea" "1\xd4\xc2" "1\xc8\xd5"},
        {{2026, 12, 31, 23, 59, 59}, "2026年12月31日23时59分59秒",
         "2026\xc4\xea" "12\xd4\xc2" "31\xc8\xd5" "23\xca\xb1" "59\xb7\xd6" "59\xc3\xeb"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(clockLabel(c.time), c.gbk) << c.utf8;
    }
}

// The exact-time trigger reads the fields as the reminder does: a time
// written another way is the same time.

TEST(ExactTimeTrigger, ReadsTheFieldsAsTheReminderDoes) {
    struct Case {
        LocalTime now;
        const char* hour;
        const char* minute;
        bool due;
    };
    // clang-format off
    const std::vector<Case> cases{
        {at(8, 5, 42),  "8",       "5",     true},
        // Leading zeros, signs, white space and what follows the digits.
        {at(9, 30, 0),  "09",      "30",    true},  {at(8, 5, 42), "08", "05", true},
        {at(22, 30, 5), "22\r\n",  "30\r\n", true},  // as saved by Notepad
        {at(7, 5, 0),   " 7",      "5",     true},  {at(7, 5, 0), "+7", "+5", true},
        {at(7, 5, 0),   "7.9",     "5",     true},  {at(7, 5, 0), "7", "5 ", true},
        {at(7, 5, 0),   "\xa3\xb7", "\xa3\xb5", true}, // full-width digits
        {at(0, 0, 0),   "0",       "0",     true},  {at(0, 0, 0), "00", "00", true},
        {at(8, 0, 59),  "8",       "00",    true},
        // Another time.
        {at(9, 30, 0),  "09",      "31",    false}, {at(9, 30, 0), "10", "30", false},
        {at(8, 5, 42),  "",        "5",     false}, // an empty hour is hour 0
        {at(0, 5, 0),   "",        "5",     true},
        // Fields that set no time match none.
        {at(8, 0, 0),   "8",       "",      false}, {at(8, 0, 0), "8", "abc", false},
        {at(0, 0, 0),   "",        "0",     false}, {at(0, 0, 0), "abc", "00", false},
        {at(0, 0, 0),   "24",      "0",     false}, {at(8, 0, 0), "8", "60", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(exactTimeMatches(c.now, c.hour, c.minute), c.due)
            << "fields \"" << c.hour << "\" / \"" << c.minute << "\" at " << stamp(c.now);
    }
}

// ... and acts only on an occurrence whose reminder opened in its minute before.
TEST(ExactTimeTrigger, ActsOnlyOnTheOccurrenceWarnedInTime) {
    struct Case {
        const char* what;
        RemindersShown shown;
        bool due;
    };
    const std::vector<Case> cases{
        {"warned in the minute before", {ShownReminder{{2026, 12, 12, 8, 5}, false}}, true},
        {"never warned", {}, false},
        {"warned late", {ShownReminder{{2026, 12, 12, 8, 5}, true}}, false},
        {"yesterday's warned", {ShownReminder{{2026, 12, 11, 8, 5}, false}}, false},
        {"another set time warned", {ShownReminder{{2026, 12, 12, 8, 6}, false}}, false},
        {"another hour warned", {ShownReminder{{2026, 12, 12, 9, 5}, false}}, false},
        // The clock set back a day, to an occurrence warned before the next one.
        {"warned in the minute before, the next day's since",
         {ShownReminder{{2026, 12, 12, 8, 5}, false}, ShownReminder{{2026, 12, 13, 8, 5}, false}},
         true},
        {"warned late, the next day's since",
         {ShownReminder{{2026, 12, 12, 8, 5}, true}, ShownReminder{{2026, 12, 13, 8, 5}, false}},
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exactTimeDue(at(8, 5, 42), "8", "5", c.shown), c.due) << c.what;
    }
    EXPECT_TRUE(exactTimeDue(at(8, 5, 42), "08", "05", {ShownReminder{{2026, 12, 12, 8, 5}, false}}))
        << "a time written with leading zeros is the same time";
    EXPECT_FALSE(exactTimeDue(at(8, 5, 42), "9", "5", {ShownReminder{{2026, 12, 12, 8, 5}, false}}))
        << "the fields must still give this minute";
}

// A countdown's occurrence is over from the second minute after its set
// minute: the set minute and one more are still its own.
TEST(OccurrenceIsOver, FromTwoMinutesAfterTheSetMinuteBegan) {
    struct Case {
        LocalTime now;
        ReminderOccurrence occurrence;
        bool over;
    };
    const ReminderOccurrence evening{2026, 12, 12, 22, 30};
    const ReminderOccurrence midnight{2026, 12, 13, 0, 0};
    const ReminderOccurrence newYear{2027, 1, 1, 0, 0};
    const std::vector<Case> cases{
        {at(22, 29, 30), evening, false},       {at(22, 30, 0), evening, false},
        {at(22, 31, 59), evening, false},       {at(22, 32, 0), evening, true},
        {at(8, 0, 0, 13), evening, true},       {at(20, 29, 59), evening, false}, // the clock set back
        {at(22, 31, 0, 11), evening, false},                                      // a day back
        {at(23, 59, 30), midnight, false},      {at(0, 1, 59, 13), midnight, false},
        {at(0, 2, 0, 13), midnight, true},      {{2026, 12, 31, 23, 59, 59}, newYear, false},
        {{2027, 1, 1, 0, 2, 0}, newYear, true}, {{2026, 12, 31, 0, 2, 0}, newYear, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(occurrenceIsOver(c.now, c.occurrence), c.over)
            << c.now.month << "/" << c.now.day << " " << stamp(c.now) << " for " << c.occurrence.day << " "
            << c.occurrence.hour << ":" << c.occurrence.minute;
    }
}

// The set time as the reminder reads the fields.
TEST(SetTime, IsReadFromTheFieldsAsIntegers) {
    struct Case {
        const char* hour;
        const char* minute;
        std::optional<SetTime> setTime;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"22", "30", SetTime{22, 30}}, {"07", "05", SetTime{7, 5}}, {"7.9", "30", SetTime{7, 30}},
        {"8", "0", SetTime{8, 0}},     {"0", "0", SetTime{0, 0}},   {"-0", "0", SetTime{0, 0}},
        // An hour with no number reads as 0 ...
        {"", "5", SetTime{0, 5}}, {"abc", "5", SetTime{0, 5}},
        // ... but sets no on-the-hour time: minute 0 would warn at 23:59:30.
        {"", "0", std::nullopt}, {"abc", "0", std::nullopt}, {" ", "0", std::nullopt}, {"", "00", std::nullopt},
        // A minute with no number, or a time that does not exist, sets nothing.
        {"8", "", std::nullopt}, {"", "", std::nullopt}, {"8", "abc", std::nullopt}, {"24", "0", std::nullopt},
        {"-1", "0", std::nullopt}, {"8", "60", std::nullopt}, {"8", "-1", std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(setTimeOf(c.hour, c.minute), c.setTime) << "fields " << c.hour << " / " << c.minute;
    }
}

// The tick, over timelines.

class Clock : public testing::Test {
protected:
    Clock() {
        ui.markLoaded(main);
        bindClock(ui, services, reminderShown);
        // By default the user closes the reminder at once (its close box):
        // the countdown's own request is not part of the clock.
        ui.duringModal[&reminder] = [this] { closeReminder(); };
    }

    void setFields(const std::string& hour, const std::string& minute) {
        ui.state(main).texts[std::string{MainWindow::hourField}] = hour;
        ui.state(main).texts[std::string{MainWindow::minuteField}] = minute;
    }

    void tickAt(const LocalTime& time) {
        services.now = time;
        ui.raiseTick(main, MainWindow::secondTimer);
    }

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
    EXPECT_THAT(reminders, ElementsAre("22:29:30"));
    EXPECT_THAT(requests, ElementsAreArray(everySecond(at(22, 30, 0), at(22, 30, 59))));
}

TEST_F(Clock, TheReminderOpensModalOverTheMainWindow) {
    setFields("22", "30");
    tickAt(at(22, 29, 30));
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
        {"8", "0", at(7, 58, 0), at(8, 1, 30), {"07:59:30"}, {"08:00:00", "08:00:59"}},
        {"8", "00", at(7, 58, 0), at(8, 1, 30), {"07:59:30"}, {"08:00:00", "08:00:59"}},
        {"0", "0", at(23, 58, 0, 11), at(0, 1, 30, 12), {"23:59:30"}, {"00:00:00", "00:00:59"}},
        {"23", "0", at(22, 58, 0), at(23, 1, 0), {"22:59:30"}, {"23:00:00", "23:00:59"}},
        // Times that do not exist warn of nothing.
        {"24", "0", at(23, 58, 0, 11), at(0, 2, 0, 12), {}, {}},
        {"-1", "0", at(23, 58, 0, 11), at(0, 2, 0, 12), {}, {}},
        {"8", "60", at(8, 58, 0), at(9, 1, 0), {}, {}},
        // Both triggers read the fields as integers: the time warned of is the
        // time powered off, however it was written.
        {"08", "05", at(8, 3, 0), at(8, 6, 30), {"08:04:30"}, {"08:05:00", "08:05:59"}},
        {"09", "30", at(9, 28, 0), at(9, 31, 30), {"09:29:30"}, {"09:30:00", "09:30:59"}},
        {"22\r\n", "30\r\n", at(22, 28, 0), at(22, 31, 30), {"22:29:30"}, {"22:30:00", "22:30:59"}},
        {" 7", "30", at(7, 28, 0), at(7, 31, 30), {"07:29:30"}, {"07:30:00", "07:30:59"}},
        {"7.9", "30", at(7, 28, 0), at(7, 31, 30), {"07:29:30"}, {"07:30:00", "07:30:59"}},
        {"7", "30", at(7, 28, 0), at(7, 31, 30), {"07:29:30"}, {"07:30:00", "07:30:59"}},
        {"", "5", at(0, 3, 0), at(0, 6, 0), {"00:04:30"}, {"00:05:00", "00:05:59"}},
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
// at once with its close box, so a late one asks for nothing.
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
    const LocalTime newYearsEve{2026, 12, 31, 23, 59, 30};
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
         {{at(22, 29, 30), at(22, 29, 50)}, {at(22, 29, 35), at(22, 31, 0)}},
         {"22:29:30"}, {{at(22, 30, 0), at(22, 30, 59)}}},
        {"set back into the warned set minute", "22", "30",
         {{at(22, 29, 30), at(22, 31, 0)}, {at(22, 30, 5), at(22, 30, 20)}},
         {"22:29:30"}, {{at(22, 30, 0), at(22, 30, 59)}, {at(22, 30, 5), at(22, 30, 20)}}},
        {"set back inside a set minute warned late", "22", "30",
         {{at(22, 30, 10), at(22, 30, 40)}, {at(22, 30, 5), at(22, 31, 0)}}, {"22:30:10 late"}, {}},
        {"leading zeros, started inside", "07", "05", {{at(7, 5, 10), at(7, 6, 0)}}, {"07:05:10 late"}, {}},
        {"empty hour and minute 5, started inside", "", "5", {{at(0, 5, 10), at(0, 6, 0)}}, {"00:05:10 late"}, {}},
        {"empty hour and minute 0, started inside", "", "0", {{at(0, 0, 10), at(0, 1, 0)}}, {}, {}},
        {"midnight warned the day before", "0", "0", {{at(23, 59, 30, 11), at(0, 0, 59, 12)}},
         {"23:59:30"}, {{at(0, 0, 0, 12), at(0, 0, 59, 12)}}},
        {"midnight warned in the old year", "0", "0", {{newYearsEve, fakes::later(newYear, 59)}},
         {"23:59:30"}, {{newYear, fakes::later(newYear, 59)}}},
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
    EXPECT_THAT(reminders, ElementsAre("22:29:30", "22:29:30"));
    EXPECT_THAT(reminderDates, ElementsAre(12, 13));
    EXPECT_EQ(requests.size(), 120u);
}

TEST_F(Clock, AChangedSetTimeGetsItsOwnReminder) {
    setFields("22", "30");
    tickThrough(at(22, 29, 0), at(22, 29, 40)); // closed with its close box at once
    setFields("22", "31");
    tickThrough(at(22, 29, 41), at(22, 32, 30));
    EXPECT_THAT(reminders, ElementsAre("22:29:30", "22:30:30"));
    EXPECT_THAT(requests, ElementsAreArray(everySecond(at(22, 31, 0), at(22, 31, 59))));
}

TEST_F(Clock, AClosedReminderDoesNotReopenForTheSameSetTime) {
    setFields("22", "30");
    tickThrough(at(22, 29, 30), at(22, 29, 59));
    EXPECT_THAT(reminders, ElementsAre("22:29:30"));
    // Back to the same set time after a change: still the same occurrence.
    setFields("22", "31");
    tickAt(at(22, 29, 58));
    setFields("22", "30");
    tickAt(at(22, 29, 59));
    EXPECT_THAT(reminders, ElementsAre("22:29:30"));
}

// One reminder per occurrence, however the clock moves: warned late on the
// 14th, woken in the last half minute of the 15th and warned again, then the
// clock set back a day, the 14th's occurrence is not warned a second time.
TEST_F(Clock, AClockSetBackNeverWarnsAgainOfAnOccurrenceWarnedBefore) {
    setFields("1", "59");
    tickThrough(at(1, 58, 45, 14), at(1, 58, 50, 14));
    tickAt(at(1, 58, 30, 15));
    tickThrough(at(1, 58, 31, 14), at(1, 59, 30, 14));
    EXPECT_THAT(reminders, ElementsAre("01:58:45 late", "01:58:30"));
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

    tickAt(at(22, 29, 30));

    EXPECT_THAT(reminders, ElementsAre("22:29:30")) << "opened once, not again from a nested tick";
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
    tickAt(at(22, 29, 30));
    EXPECT_THAT(reminders, ElementsAre("22:29:30", "22:29:30 late"));
    EXPECT_THAT(requests, IsEmpty()) << "22:29 was never warned of";
    tickAt(at(22, 29, 31));
    EXPECT_THAT(reminders, ElementsAre("22:29:30", "22:29:30 late"));
    EXPECT_THAT(requests, IsEmpty());
}

TEST_F(Clock, TheTickEndsAtOnceWhenTheReminderTookTheMainWindowWithIt) {
    setFields("22", "30");
    ui.duringModal[&reminder] = [this] {
        ui.destroyWindow(main);
        ui.destroyWindow(reminder);
    };
    tickAt(at(22, 29, 30));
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
