// Sequences chosen by hand, run before the drawn ones in every mode: each
// meets rows of the reach table for certain, so the table holds whatever
// the seed and the number of sequences.
#pragma once

#include "simulation/events.h"

#include <string>
#include <vector>

namespace tavmoor::simulation {

struct ChosenSequence {
    std::string name;
    Start start;
    std::vector<Event> events;
};

std::vector<ChosenSequence> chosenSequences();

} // namespace tavmoor::simulation
