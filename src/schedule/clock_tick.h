// The main window's clock 时钟1: once a second, shown or hidden, it rewrites
// the clock label, opens the reminder window half a minute before the set
// time, and asks for power-off during the set minute.
#pragma once

#include "schedule/late_close.h"
#include "schedule/triggers.h"
#include "services/services.h"
#include "toolkit/toolkit.h"

#include <optional>

namespace tavmoor::schedule {

// The clock label set to the time now. The created handler fills it once,
// so it never shows empty before the first tick.
void showClock(toolkit::Toolkit& ui, services::Services& services);

// One tick. `reminderShown` holds every reminder opened, and for which
// occurrence of the set time; `lateClose`, a late reminder the person
// closed, whose power-off this clock asks for at its count's end.
void clockTick(toolkit::Toolkit& ui, services::Services& services, RemindersShown& reminderShown,
               std::optional<ClosedLateReminder>& lateClose);

void bindClock(toolkit::Toolkit& ui, services::Services& services, RemindersShown& reminderShown,
               std::optional<ClosedLateReminder>& lateClose);

} // namespace tavmoor::schedule
