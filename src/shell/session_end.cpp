/*
 * A close of the main window goes through only after Windows has asked to end the session; before
 * that, the close minimises the window.
 */
#include "shell/session_end.h"

#include "layouts/layouts.h"

namespace tavmoor::shell {

void sessionEndHook(ProgramState& state, unsigned message) {
    if (message == toolkit::kWmQueryEndSession) {
        state.sessionEnding = true;
    }
}

bool mainWindowCloseQuery(toolkit::Toolkit& ui, const ProgramState& state) {
    if (state.sessionEnding) {
        return true;
    }
    ui.setPositionState(layouts::mainWindow(), toolkit::PositionState::minimised);
    return false;
}

} // namespace tavmoor::shell
