// The clock's two triggers, as plain decisions on one reading of the clock
// and the texts of the hour and minute fields.
#pragma once

#include "system/local_time.h"

#include <optional>
#include <string_view>

namespace tavmoor::schedule {

// One occurrence of the set time: the day of its warning and the hour and
// minute it was set to. The reminder opens once per occurrence.
struct ReminderOccurrence {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    friend bool operator==(const ReminderOccurrence&, const ReminderOccurrence&) = default;
};

// The reminder trigger, for the set time read as integers: `minute` is
// nothing when the minute field holds no number at all (empty, "abc").
// Due from second 30 of the minute before the set time, through that
// minute; for a set minute of 0 that is minute 59 of the hour before (23:59
// of the day before for hour 0). Only a time that exists (hour 0 to 23,
// minute 0 to 59) is warned of. Answers the occurrence to warn of, or
// nothing when the reminder is not due or was already shown for this
// occurrence (`shown`).
std::optional<ReminderOccurrence> reminderToOpen(const system::LocalTime& now, int hour,
                                                 std::optional<int> minute,
                                                 const std::optional<ReminderOccurrence>& shown);

// The exact-time trigger: the current hour and minute written "%d" equal the
// fields' texts byte for byte, so "07" or "00" never match.
bool exactTimeDue(const system::LocalTime& now, std::string_view hourText, std::string_view minuteText);

} // namespace tavmoor::schedule
