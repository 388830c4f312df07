#include "schedule/late_close.h"

#include "layouts/countdown.h"

#include <chrono>

namespace tavmoor::schedule {
namespace {

using Seconds = std::chrono::sys_seconds;

Seconds secondsOf(const services::LocalTime& time) {
    const std::chrono::year_month_day date = std::chrono::year{time.year} / time.month / time.day;
    return std::chrono::sys_days{date} + std::chrono::hours{time.hour} + std::chrono::minutes{time.minute} +
           std::chrono::seconds{time.second};
}

// Before second 30 of the minute before the occurrence's set minute.
bool beforeWarning(const services::LocalTime& now, const ReminderOccurrence& occurrence) {
    const services::LocalTime setMinute{occurrence.year, occurrence.month,  occurrence.day,
                                        occurrence.hour, occurrence.minute, 0};
    const std::chrono::seconds warning{60 - layouts::kWarningSecond};
    return secondsOf(now) < secondsOf(setMinute) - warning;
}

} // namespace

// The count shows `countdownRemaining` on its next tick and 00 on the one
// `countdownRemaining` later. The reminder opens inside a tick of the main
// clock and starts its own timer then, so its ticks trail the main clock's
// by the time that took: the main clock's tick of the second the count
// would show 00 comes just before it, and the tick after that is the first
// that comes no sooner.
std::optional<ClosedLateReminder> lateReminderClosed(const RemindersShown& shown, int countdownRemaining) {
    if (shown.empty() || !shown.back().late || countdownRemaining < 0) {
        return std::nullopt;
    }
    return ClosedLateReminder{shown.back().occurrence, countdownRemaining + 2};
}

bool closedLateReminderAsks(std::optional<ClosedLateReminder>& closed, const services::LocalTime& now,
                            std::optional<SetTime> setTime) {
    if (!closed) {
        return false;
    }
    const ReminderOccurrence& occurrence = closed->occurrence;
    const bool sameTime = setTime && setTime->hour == occurrence.hour && setTime->minute == occurrence.minute;
    if (!sameTime || occurrenceIsOver(now, occurrence) || beforeWarning(now, occurrence)) {
        closed.reset();
        return false;
    }
    if (closed->ticksLeft > 0) {
        --closed->ticksLeft;
    }
    return closed->ticksLeft == 0;
}

} // namespace tavmoor::schedule
