// The main window's clock over the test doubles, as the timeline tests drive
// it: a time of the test clock written as the tests write it, the fields as
// the user left them, a tick at a time, and the power-off requests made.
#pragma once

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "services/local_time.h"

#include <string>
#include <string_view>

namespace tavmoor::fakes {

// The time of day as "22:29:30".
std::string stamp(const services::LocalTime& time);

// The hour and minute fields of the main window hold these texts, as typed:
// the program is not asked to write them, so no call is recorded.
void setFields(FakeToolkit& ui, std::string_view hour, std::string_view minute);

// The test clock reads `time`, and the main window's clock ticks once.
void tickAt(FakeToolkit& ui, FakeServices& services, const services::LocalTime& time);

// A forced power-off (EWX_POWEROFF | EWX_FORCE) as the doubles record it.
inline constexpr std::string_view kPowerOffRequest = "exitWindows 12";

// How many forced power-offs were asked for so far.
int powerOffRequests(const FakeServices& services);

} // namespace tavmoor::fakes
