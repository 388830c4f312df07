// The range check of the hour and minute fields, made when a field loses the
// focus: each is checked against its upper bound.
#pragma once

#include "toolkit/toolkit.h"

namespace tavmoor::schedule {

void checkHour(toolkit::Toolkit& ui);
void checkMinute(toolkit::Toolkit& ui);

// True when a field's value is at or above its bound (24 for the hour, 60 for
// the minute), allowing 1e-7 below it. There is no lower bound.
bool outOfRange(double value, double bound);

} // namespace tavmoor::schedule
