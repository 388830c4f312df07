#include "shell/tray_handlers.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"

namespace tavmoor::shell {

using layouts::MainWindow;

namespace {

constexpr std::string_view kTooltip = layouts::kProgramName;

} // namespace

toolkit::IcoSource trayIconSource() { return layouts::programIcon; }

void mainWindowTrayEvent(toolkit::Toolkit& ui, toolkit::TrayEvent event) {
    const auto& main = layouts::mainWindow();
    if (event == toolkit::TrayEvent::rightButton) {
        ui.popUpMenuAtTray(main, MainWindow::trayMenu);
        return;
    }
    // Shown first, so the position write acts: it restores and activates.
    ui.setVisible(main, true);
    ui.setPositionState(main, toolkit::PositionState::normal);
}

void mainWindowSizeChanged(toolkit::Toolkit& ui) {
    const auto& main = layouts::mainWindow();
    if (ui.positionState(main) != toolkit::PositionState::minimised) {
        return;
    }
    ui.setVisible(main, false);
    ui.setTrayIcon(main, trayIconSource(), toolkit::Text{kTooltip});
}

void showHideSelected(toolkit::Toolkit& ui) {
    const auto& main = layouts::mainWindow();
    ui.setVisible(main, !ui.visible(main));
    // On top of every window for a moment, without being activated.
    ui.setAlwaysOnTop(main, true);
    ui.setAlwaysOnTop(main, false);
}

void quitSelected(toolkit::Toolkit& ui) {
    // Ending the program closes no window, so nothing else would remove the icon.
    ui.setTrayIcon(layouts::mainWindow(), nullptr, {});
    ui.endProgram(0);
}

void bindTray(toolkit::Toolkit& ui) {
    const auto& main = layouts::mainWindow();
    ui.onTrayEvent(main, [&ui](toolkit::TrayEvent event) { mainWindowTrayEvent(ui, event); });
    ui.onSizeChanged(main, [&ui] { mainWindowSizeChanged(ui); });
    ui.onMenuSelected(main, MainWindow::showHideItem, [&ui] { showHideSelected(ui); });
    ui.onMenuSelected(main, MainWindow::quitItem, [&ui] { quitSelected(ui); });
}

} // namespace tavmoor::shell
