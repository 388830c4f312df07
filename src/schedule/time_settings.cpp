// Binds the shutdown time's handlers to the main window.
#include "schedule/time_settings.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/range_check.h"
#include "schedule/settings_files.h"

namespace tavmoor::schedule {
using layouts::MainWindow;

// The handlers capture ui and services by reference, so both must outlive the main window and its
// handlers.
void bindTimeSettings(toolkit::Toolkit& ui, services::Services& services) {
    const auto& window = layouts::mainWindow();
    ui.onClicked(window, MainWindow::saveButton, [&ui, &services] { saveShutdownTime(ui, services); });
    // A rejected entry shows an error message and puts the focus back in its field, with its first
    // three characters selected.
    ui.onLostFocus(window, MainWindow::hourField, [&ui] { checkHour(ui); });
    ui.onLostFocus(window, MainWindow::minuteField, [&ui] { checkMinute(ui); });
}

} // namespace tavmoor::schedule
