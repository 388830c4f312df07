/*
 * Wires every handler to the main window before it is loaded. Creation and the close query go to
 * the shell, and the time settings, autostart, tray, clock, reminder and power buttons each get
 * their own binder. The ProgramState fields are passed by reference, so the clock and the reminder
 * work on the same objects.
 */
#include "shell/program.h"

#include "layouts/layouts.h"
#include "schedule/clock_tick.h"
#include "schedule/reminder_countdown.h"
#include "schedule/time_settings.h"
#include "shell/main_window_created.h"
#include "shell/session_end.h"
#include "shell/tray_handlers.h"
#include "system/autostart.h"
#include "system/power_buttons.h"

namespace tavmoor::shell {

void bindProgram(toolkit::Toolkit& ui, services::Services& services, ProgramState& state) {
    const auto& main = layouts::mainWindow();
    // The callbacks capture by reference, so ui, services and state must outlive them; Application
    // owns all three.
    ui.onCreated(main, [&ui, &services, &state] { mainWindowCreated(ui, services, state); });
    ui.onCloseQuery(main, [&ui, &state] { return mainWindowCloseQuery(ui, state); });
    schedule::bindTimeSettings(ui, services);
    system::bindAutostart(ui, services);
    bindTray(ui);
    // bindClock and bindReminder get the same reminderShown and lateClose, so what one records the
    // other sees.
    schedule::bindClock(ui, services, state.reminderShown, state.lateClose);
    schedule::bindReminder(ui, services, state.countdownRemaining, state.reminderShown, state.lateClose);
    system::bindPowerButtons(ui, services);
}

} // namespace tavmoor::shell
