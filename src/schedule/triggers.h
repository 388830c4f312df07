// The clock's two triggers, as plain decisions on one reading of the clock
// and the texts of the hour and minute fields.
//
// The rule that binds them: the clock powers off only an occurrence of the
// set time whose reminder has been on screen. A set minute that arrives
// unwarned (the program started in it, the computer woke in it, the clock
// or the fields were moved to it) opens its reminder at once instead, and
// that late reminder's count decides: its own end, or, closed by the person
// before it, the main clock when it would have ended (late_close.h).
#pragma once

#include "services/local_time.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tavmoor::schedule {

// The set time as the reminder reads the fields: the whole part of each
// field's number as the range check reads it, so "07" is 7 and "1e1" is 10.
struct SetTime {
    int hour = 0;
    int minute = 0;

    friend bool operator==(const SetTime&, const SetTime&) = default;
};

// Nothing when the fields set no time: a minute field with no number in it
// (empty, "abc"), a field the range check rejects ("5e2" in the minute,
// "23.99999999" in the hour), a number below 0 in either field ("-0.5" is
// no 0, though "-0" is), a time that does not exist (hour 0 to 23,
// minute 0 to 59), or minute 0 with no number in the hour field. An empty hour otherwise
// reads as hour 0, so "" and 5 is 00:05.
std::optional<SetTime> setTimeOf(std::string_view hourText, std::string_view minuteText);

// One occurrence of the set time: the day of the set minute, and the hour
// and minute it was set to.
struct ReminderOccurrence {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    friend bool operator==(const ReminderOccurrence&, const ReminderOccurrence&) = default;
};

// A reminder opened: for which occurrence, and whether it opened late,
// after second 30 of the minute before (the program started, or the
// computer woke, in the last half minute) or inside the set minute itself.
struct ShownReminder {
    ReminderOccurrence occurrence;
    bool late = false;

    friend bool operator==(const ShownReminder&, const ShownReminder&) = default;
};

// Every reminder opened in this run, the last one last, one per occurrence.
// All are kept: a clock set back any distance finds the occurrences it
// passes again already warned. Without changes to the clock or the fields
// that is one a day, so the list stays small.
using RemindersShown = std::vector<ShownReminder>;

// The reminder due at `now`, or nothing. It is due at second 30 of the
// minute before the set time (minute 59 of the hour before for a set minute
// of 0, of the day before for 00:00), and late after it through the whole
// set minute when it has not been shown for that occurrence yet. One reminder per
// occurrence: nothing when `shown` holds this occurrence's, however long ago.
std::optional<ShownReminder> reminderToOpen(const services::LocalTime& now, std::optional<SetTime> setTime,
                                            const RemindersShown& shown);

// True from the start of the second minute after the occurrence's set
// minute (for 22:30, from 22:32:00): a countdown still running then was
// suspended (the computer slept) or overtaken by the clock, and its power-off
// would come at a time nobody set. A clock set back reads as not over.
bool occurrenceIsOver(const services::LocalTime& now, const ReminderOccurrence& occurrence);

// The current hour and minute are the set time, the fields read as the
// reminder reads them (setTimeOf): "07" is 7, "22\r\n" is 22, " 7" is 7, and
// fields that set no time match no time.
bool exactTimeMatches(const services::LocalTime& now, std::string_view hourText, std::string_view minuteText);

// The exact-time trigger: the texts match, and the reminder of this very
// occurrence opened in its minute before, whichever reminders opened since
// (the clock set back to it). An occurrence warned late is left to its
// reminder's count.
bool exactTimeDue(const services::LocalTime& now, std::string_view hourText, std::string_view minuteText,
                  const RemindersShown& shown);

} // namespace tavmoor::schedule
