/*
 * Runs the main window's one-time set-up once the window exists (the skin, the session-end hook,
 * Enter moving focus, the saved shutdown time, the clock, the autostart marks and the tray icon).
 */
#include "shell/main_window_created.h"

#include "layouts/layouts.h"
#include "schedule/clock_tick.h"
#include "schedule/settings_files.h"
#include "shell/session_end.h"
#include "system/autostart.h"

namespace tavmoor::shell {

// Each step runs whatever the one before it did; none is reported.
void mainWindowCreated(toolkit::Toolkit& ui, services::Services& services, ProgramState& state) {
    const auto& main = layouts::mainWindow();
    ui.setControlSkin(toolkit::SkinScheme::lavenderGrey);
    // The hook keeps a reference to state, so the state must outlive the window.
    ui.hookWindowProcedure(main, [&state](unsigned message) { sessionEndHook(state, message); });
    ui.setEnterMovesFocus(main, true);
    schedule::loadShutdownTime(ui, services);
    schedule::showClock(ui, services);
    // Emptied here, so no occurrence counts as already reminded when the window first appears.
    state.reminderShown.clear();
    system::showAutostartState(ui, services);
    // The tray icon takes the window's own icon, with the program name as its tooltip.
    ui.setTrayIcon(main, ui.icon(main), toolkit::Text{layouts::kProgramName});
}

} // namespace tavmoor::shell
