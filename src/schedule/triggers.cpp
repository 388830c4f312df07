#include "schedule/triggers.h"

#include "layouts/countdown.h"
#include "schedule/field_value.h"

#include <algorithm>
#include <chrono>

namespace tavmoor::schedule {
namespace {

constexpr int kHours = 24;
constexpr int kMinutes = 60;
using layouts::kWarningSecond;

bool exists(int hour, int minute) { return hour >= 0 && hour < kHours && minute >= 0 && minute < kMinutes; }

bool inSetMinute(const services::LocalTime& now, SetTime setTime) {
    return now.hour == setTime.hour && now.minute == setTime.minute;
}

// The minute before the set time, which may lie in the hour (and the day) before.
bool inMinuteBefore(const services::LocalTime& now, SetTime setTime) {
    const int warningHour = setTime.minute == 0 ? (setTime.hour + kHours - 1) % kHours : setTime.hour;
    const int warningMinute = (setTime.minute + kMinutes - 1) % kMinutes;
    return now.hour == warningHour && now.minute == warningMinute;
}

ReminderOccurrence occurrenceOn(const std::chrono::year_month_day& date, SetTime setTime) {
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), setTime.hour, setTime.minute};
}

std::chrono::year_month_day dateOf(const services::LocalTime& now) {
    return std::chrono::year{now.year} / now.month / now.day;
}

// Warned in 23:59 of one day, 00:00 is the next day's.
std::chrono::year_month_day dateOfNextMinute(const services::LocalTime& now) {
    const auto today = dateOf(now);
    if (now.hour == kHours - 1 && now.minute == kMinutes - 1) {
        return std::chrono::sys_days{today} + std::chrono::days{1};
    }
    return today;
}

using Seconds = std::chrono::sys_seconds;

Seconds secondsOf(int year, int month, int day, int hour, int minute, int second) {
    const std::chrono::year_month_day date = std::chrono::year{year} / month / day;
    return std::chrono::sys_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

// The record of the reminder opened for `occurrence`, or null when none was.
const ShownReminder* recordOf(const RemindersShown& shown, const ReminderOccurrence& occurrence) {
    const auto found = std::find_if(shown.begin(), shown.end(),
                                    [&occurrence](const ShownReminder& one) { return one.occurrence == occurrence; });
    return found == shown.end() ? nullptr : &*found;
}

} // namespace

// A minute field with no number in it sets nothing: it reads as 0, but no
// one set 0 there, and with both fields empty the reminder's countdown
// would otherwise power off every night at 23:59:59. The same holds for an
// hour with no number in it before minute 0. An entry the range check
// rejects sets nothing either: "5e2" is no minute 5.
std::optional<SetTime> setTimeOf(std::string_view hourText, std::string_view minuteText) {
    const FieldValue minute = fieldValue(minuteText, kMinuteBound);
    const FieldValue hour = fieldValue(hourText, kHourBound);
    if (!minute.written || !minute.accepted || !hour.accepted || (minute.whole == 0 && !hour.written)) {
        return std::nullopt;
    }
    const SetTime setTime{hour.whole, minute.whole};
    if (!exists(setTime.hour, setTime.minute)) {
        return std::nullopt;
    }
    return setTime;
}

std::optional<ShownReminder> reminderToOpen(const services::LocalTime& now, std::optional<SetTime> setTime,
                                            const RemindersShown& shown) {
    if (!setTime) {
        return std::nullopt;
    }
    std::optional<ShownReminder> due;
    if (inSetMinute(now, *setTime)) {
        due = ShownReminder{occurrenceOn(dateOf(now), *setTime), true};
    } else if (inMinuteBefore(now, *setTime) && now.second >= kWarningSecond) {
        // Opened after kWarningSecond it counts less than the half minute before
        // the set minute: its own countdown decides, as a late one's does.
        due = ShownReminder{occurrenceOn(dateOfNextMinute(now), *setTime), now.second > kWarningSecond};
    }
    if (!due || recordOf(shown, due->occurrence)) {
        return std::nullopt;
    }
    return due;
}

bool occurrenceIsOver(const services::LocalTime& now, const ReminderOccurrence& occurrence) {
    constexpr std::chrono::minutes kGrace{2}; // the set minute itself, and one more
    const Seconds setMinute = secondsOf(occurrence.year, occurrence.month, occurrence.day, occurrence.hour,
                                        occurrence.minute, 0);
    return secondsOf(now.year, now.month, now.day, now.hour, now.minute, now.second) >= setMinute + kGrace;
}

// One reading of the fields for both triggers: a set minute warned of is the
// set minute powered off, however its time was written.
bool exactTimeMatches(const services::LocalTime& now, std::string_view hourText, std::string_view minuteText) {
    const std::optional<SetTime> setTime = setTimeOf(hourText, minuteText);
    return setTime && inSetMinute(now, *setTime);
}

bool exactTimeDue(const services::LocalTime& now, std::string_view hourText, std::string_view minuteText,
                  const RemindersShown& shown) {
    const ReminderOccurrence thisMinute{now.year, now.month, now.day, now.hour, now.minute};
    const ShownReminder* record = recordOf(shown, thisMinute);
    return exactTimeMatches(now, hourText, minuteText) && record && !record->late;
}

} // namespace tavmoor::schedule
