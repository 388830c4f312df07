// A late reminder closed by the person (its close box or Esc) cancels
// nothing: its power-off still comes, asked by the main window's clock once
// the count the person saw would have run out. These are the plain
// decisions of that promise; the reminder's destroyed handler records the
// close, and the main clock's tick asks when it is due.
#pragma once

#include "schedule/triggers.h"
#include "services/local_time.h"

#include <optional>

namespace tavmoor::schedule {

// A late reminder closed before its count ended: for which occurrence, and
// how many more ticks of the main clock until its power-off is asked.
struct ClosedLateReminder {
    ReminderOccurrence occurrence;
    int ticksLeft = 0;

    friend bool operator==(const ClosedLateReminder&, const ClosedLateReminder&) = default;
};

// What closing the reminder on screen by its close box or Esc leaves behind:
// for a late one whose count had not ended, its power-off, due on the main
// clock's first tick after the count would have shown 00. The last of
// `shown` is the reminder on screen; `countdownRemaining` is its count as it
// stood (negative once the count is spent or the program stopped it).
// Nothing for one opened on time: its set minute asks by itself.
std::optional<ClosedLateReminder> lateReminderClosed(const RemindersShown& shown, int countdownRemaining);

// One tick of the main clock: true when the closed late reminder's
// power-off is asked now, and on every later tick until its occurrence is
// over (a refused request is asked again). It is forgotten, asking nothing,
// once the occurrence is over (the computer slept, the clock moved on), when
// the clock reads before the occurrence's warning (set back: its time would
// be one nobody set), or when the fields no longer set its time.
bool closedLateReminderAsks(std::optional<ClosedLateReminder>& closed, const services::LocalTime& now,
                            std::optional<SetTime> setTime);

} // namespace tavmoor::schedule
