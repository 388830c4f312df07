// The range check of the hour and minute fields, made when a field loses the
// focus: each is checked against its upper bound.
#pragma once

#include "schedule/field_value.h"
#include "toolkit/toolkit.h"

namespace tavmoor::schedule {

void checkHour(toolkit::Toolkit& ui);
void checkMinute(toolkit::Toolkit& ui);

} // namespace tavmoor::schedule
