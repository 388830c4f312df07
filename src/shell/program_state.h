// The program's shared state: the plain values of the GUI thread.
#pragma once

#include "schedule/late_close.h"
#include "schedule/triggers.h"

#include <optional>

namespace tavmoor::shell {

struct ProgramState {
    // Set once Windows asks whether the session may end; never cleared. From
    // then on a close of the main window goes ahead instead of hiding it.
    bool sessionEnding = false;
    // Every occurrence of the set time the reminder window opened for, and
    // whether it opened late (inside the set minute): it does not open again
    // for any of them, even with the clock set back, but does for the next
    // day's or for a changed set time. Empty until the first reminder.
    schedule::RemindersShown reminderShown;
    // Ticks left before the reminder window's countdown asks for power-off.
    int countdownRemaining = 0;
    // A late reminder the person closed by its close box or Esc: the main
    // window's clock asks for its power-off when its count would have ended.
    std::optional<schedule::ClosedLateReminder> lateClose;
};

} // namespace tavmoor::shell
