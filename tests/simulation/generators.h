// RapidCheck's generators of a simulated world's start and of its events,
// weighted so that most sequences cross a warning half minute and a set
// minute: the start lies shortly before the set time, sleeps and clock
// changes land in or around its minutes, and runs of ticks are long, a
// third of them cut short when a reminder opens, so that the next events
// meet it while it counts.
#pragma once

#include "simulation/events.h"

#include <rapidcheck.h>

namespace tavmoor::simulation {

rc::Gen<FieldText> fieldTextGen(int field);
rc::Gen<Start> startGen();
rc::Gen<Event> eventGen();

} // namespace tavmoor::simulation
