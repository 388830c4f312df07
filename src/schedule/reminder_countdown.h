// The reminder window: it counts the last seconds before the set time down
// in its label 提醒关机 and then asks for power-off; 立即关机 asks at once,
// 取消关机 ends the program. It is open only as the modal dialog the main
// window's clock loads. A countdown never outlives its occurrence: ticks
// resumed long after it (a wake from sleep) close the window unasked.
#pragma once

#include "schedule/late_close.h"
#include "schedule/triggers.h"
#include "services/services.h"
#include "toolkit/toolkit.h"

#include <optional>
#include <string>

namespace tavmoor::schedule {

// The count's starting value: the label's caption read as a number and
// truncated toward zero ("28" gives 28, "3.9" gives 3), held within the
// range of int.
int countdownStart(const toolkit::Text& caption);

// The count as the label shows it: two digits below 10 ("09", "00").
toolkit::Text countdownText(int remaining);

// Whether a tick that shows `remaining` has it read out to screen-reader
// users: 20, 10 and each of the last five; every second would drown all else.
bool countAnnounced(int remaining);

// The count once it is spent, or once the program itself closed the
// reminder: nothing is left to count.
inline constexpr int kCountdownStopped = -1;

void reminderCreated(toolkit::Toolkit& ui, int& countdownRemaining);
// One tick of the count. The last of `reminderShown` names the occurrence
// the reminder warns of: once that occurrence is over (the computer slept
// through it, or the clock was moved past it) the reminder closes and asks
// for nothing.
void reminderTick(toolkit::Toolkit& ui, services::Services& services, int& countdownRemaining,
                  const RemindersShown& reminderShown);
// The reminder window goes. Gone with its count still running, it was
// closed by the person (its close box or Esc): a late one leaves its
// power-off to the main clock (`lateClose`), at its count's end.
void reminderDestroyed(toolkit::Toolkit& ui, int& countdownRemaining, const RemindersShown& reminderShown,
                       std::optional<ClosedLateReminder>& lateClose);
// Closes the reminder as its close box does, asking for nothing: its count
// stops at once, and the window goes once the running handler has returned.
void closeReminder(toolkit::Toolkit& ui);
void powerOffNow(services::Services& services);
void cancelShutdown(toolkit::Toolkit& ui);

void bindReminder(toolkit::Toolkit& ui, services::Services& services, int& countdownRemaining,
                  const RemindersShown& reminderShown, std::optional<ClosedLateReminder>& lateClose);

} // namespace tavmoor::schedule
