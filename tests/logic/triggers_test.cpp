// The clock's two triggers as plain decisions on one reading of the clock:
// the set time the fields give, the exact-time trigger, and when an
// occurrence of the set time is over.
#include "schedule/triggers.h"

#include "fakes/timeline.h"
#include "schedule/late_close.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavmoor::schedule {
namespace {

using fakes::stamp;
using services::LocalTime;

LocalTime at(int hour, int minute, int second, int day = 12) { return LocalTime{2026, 12, day, hour, minute, second}; }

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

// Closed by its close box or Esc, a late reminder leaves its power-off
// behind; one opened on time leaves it to its set minute, and a count
// already spent or stopped by the program leaves nothing.
TEST(LateCloseTrigger, OnlyALateReminderWithItsCountRunningLeavesAPowerOff) {
    const ReminderOccurrence evening{2026, 12, 12, 22, 30};
    struct Case {
        const char* what;
        RemindersShown shown;
        int countdownRemaining;
        bool leaves;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"late, closed at once",               {ShownReminder{evening, true}},  28, true},
        {"late, closed after 01 showed",       {ShownReminder{evening, true}},  0,  true},
        {"late, its count spent",              {ShownReminder{evening, true}},  -1, false},
        {"on time",                            {ShownReminder{evening, false}}, 20, false},
        {"no reminder",                        {},                              20, false},
        {"late after yesterday's on time one", {ShownReminder{{2026, 12, 11, 22, 30}, false}, ShownReminder{evening, true}}, 5, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto left = lateReminderClosed(c.shown, c.countdownRemaining);
        EXPECT_EQ(left.has_value(), c.leaves) << c.what;
        if (left) {
            EXPECT_EQ(left->occurrence, evening) << c.what;
        }
    }
}

// The count shows `remaining` on its next tick and 00 `remaining` ticks
// after that; the main clock asks on its first tick after the 00, and on
// every tick after it until the occurrence is over.
TEST(LateCloseTrigger, AsksFromTheFirstClockTickAfterTheCountWouldHaveShown00) {
    const SetTime set{22, 30};
    for (const int remaining : {0, 1, 5, 27, 28}) {
        SCOPED_TRACE(remaining);
        auto closed = lateReminderClosed({ShownReminder{{2026, 12, 12, 22, 30}, true}}, remaining);
        ASSERT_TRUE(closed);
        const int ticksTo00 = remaining + 1;
        LocalTime now = at(22, 30, 0);
        std::vector<int> asked;
        for (int tick = 1; tick <= ticksTo00 + 5; ++tick) {
            now = fakes::later(now, 1);
            if (closedLateReminderAsks(closed, now, set)) {
                asked.push_back(tick);
            }
        }
        EXPECT_EQ(asked, (std::vector<int>{ticksTo00 + 1, ticksTo00 + 2, ticksTo00 + 3, ticksTo00 + 4, ticksTo00 + 5}));
    }
}

// Nothing at a time nobody set: the closed reminder's power-off is forgotten
// once its occurrence is over, when the clock reads before its warning, or
// when the fields no longer set its time; a clock set back within the
// warning leaves it counting.
TEST(LateCloseTrigger, IsForgottenOutsideItsOccurrence) {
    const ClosedLateReminder due{{2026, 12, 12, 22, 30}, 1};
    struct Case {
        const char* what;
        LocalTime now;
        std::optional<SetTime> set;
        bool asks;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"in the set minute",                  at(22, 30, 40),     SetTime{22, 30}, true},
        {"in the minute after",                at(22, 31, 59),     SetTime{22, 30}, true},
        {"the clock set back to the warning",  at(22, 29, 30),     SetTime{22, 30}, true},
        {"two minutes after the set minute",   at(22, 32, 0),      SetTime{22, 30}, false},
        {"woken the next morning",             at(8, 0, 0, 13),    SetTime{22, 30}, false},
        {"the clock set back before the warning", at(22, 29, 29),  SetTime{22, 30}, false},
        {"the clock set back a day",           at(22, 30, 40, 11), SetTime{22, 30}, false},
        {"the fields set another minute",      at(22, 30, 40),     SetTime{22, 31}, false},
        {"the fields set another hour",        at(22, 30, 40),     SetTime{21, 30}, false},
        {"the fields set no time",             at(22, 30, 40),     std::nullopt,    false},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::optional<ClosedLateReminder> closed = due;
        EXPECT_EQ(closedLateReminderAsks(closed, c.now, c.set), c.asks) << c.what;
        EXPECT_EQ(closed.has_value(), c.asks) << c.what << ": forgotten once it cannot ask";
    }
    std::optional<ClosedLateReminder> none;
    EXPECT_FALSE(closedLateReminderAsks(none, at(22, 30, 40), SetTime{22, 30})) << "nothing closed, nothing asked";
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

} // namespace
} // namespace tavmoor::schedule
