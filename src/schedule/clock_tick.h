// The main window's clock 时钟1: once a second, shown or hidden, it rewrites
// the clock label, opens the reminder window half a minute before the set
// time, and asks for power-off during the set minute.
#pragma once

#include "schedule/triggers.h"
#include "system/services.h"
#include "toolkit/toolkit.h"

#include <optional>

namespace tavmoor::schedule {

// The clock label set to the time now. The created handler fills it once,
// so it never shows empty before the first tick.
void showClock(toolkit::Toolkit& ui, system::Services& services);

// One tick. `reminderShown` is the occurrence the reminder last opened for.
void clockTick(toolkit::Toolkit& ui, system::Services& services,
               std::optional<ReminderOccurrence>& reminderShown);

void bindClock(toolkit::Toolkit& ui, system::Services& services,
               std::optional<ReminderOccurrence>& reminderShown);

} // namespace tavmoor::schedule
