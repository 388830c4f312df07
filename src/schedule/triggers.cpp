#include "schedule/triggers.h"

#include <string>

namespace tavmoor::schedule {
namespace {

constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr int kWarningSecond = 30;

bool exists(int hour, int minute) {
    return hour >= 0 && hour < kHours && minute >= 0 && minute < kMinutes;
}

// The minute before hour:minute, which may lie in the hour (and the day) before.
bool inMinuteBefore(const system::LocalTime& now, int hour, int minute) {
    const int warningHour = minute == 0 ? (hour + kHours - 1) % kHours : hour;
    const int warningMinute = (minute + kMinutes - 1) % kMinutes;
    return now.hour == warningHour && now.minute == warningMinute;
}

} // namespace

// An empty minute field, or one with no number in it, warns of nothing: it
// reads as 0, but no one set 0 there, and with both fields empty the
// reminder's countdown would otherwise power off every night at 23:59:59.
std::optional<ReminderOccurrence> reminderToOpen(const system::LocalTime& now, int hour,
                                                 std::optional<int> minute,
                                                 const std::optional<ReminderOccurrence>& shown) {
    if (!minute || !exists(hour, *minute) || !inMinuteBefore(now, hour, *minute) ||
        now.second < kWarningSecond) {
        return std::nullopt;
    }
    const ReminderOccurrence occurrence{now.year, now.month, now.day, hour, *minute};
    if (shown == occurrence) {
        return std::nullopt;
    }
    return occurrence;
}

bool exactTimeDue(const system::LocalTime& now, std::string_view hourText, std::string_view minuteText) {
    return std::to_string(now.hour) == hourText && std::to_string(now.minute) == minuteText;
}

} // namespace tavmoor::schedule
