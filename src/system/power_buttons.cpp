/*
 * Binds the main window's power-off and restart buttons to one forced shutDownSystem call each.
 * The result is dropped, so a refused request shows nothing.
 */
#include "system/power_buttons.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "system/power.h"

namespace tavmoor::system {
using layouts::MainWindow;

void bindPowerButtons(toolkit::Toolkit& ui, services::Services& services) {
    const auto& main = layouts::mainWindow();
    ui.onClicked(main, MainWindow::powerOffButton,
                 [&services] { shutDownSystem(services, PowerKind::powerOff, true); });
    ui.onClicked(main, MainWindow::restartButton, [&services] { shutDownSystem(services, PowerKind::restart, true); });
}

} // namespace tavmoor::system
