// Binds every handler of the program to the toolkit's windows.
#pragma once

#include "services/services.h"
#include "shell/program_state.h"
#include "toolkit/toolkit.h"

namespace tavmoor::shell {

void bindProgram(toolkit::Toolkit& ui, services::Services& services, ProgramState& state);

} // namespace tavmoor::shell
