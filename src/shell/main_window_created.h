// What the main window does once, when it has been created.
#pragma once

#include "services/services.h"
#include "shell/program_state.h"
#include "toolkit/toolkit.h"

namespace tavmoor::shell {

void mainWindowCreated(toolkit::Toolkit& ui, services::Services& services, ProgramState& state);

} // namespace tavmoor::shell
