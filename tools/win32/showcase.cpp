// Shows both windows of Tavmoor side by side, as the program builds them,
// for the README's screenshot (tools/screenshot.sh). The main window is the
// program's own, with its handlers and its settings files; the reminder is
// loaded beside it without its countdown.
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "shell/win32/application.h"
#include "toolkit/dpi_scale.h"
#include "toolkit/win32/dpi.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace tavmoor;
    shell::Application application(instance);
    auto& ui = application.ui();
    if (!application.start() || !ui.loadWindow(layouts::reminderWindow(), nullptr, false)) {
        return 1;
    }
    // The countdown stands still at its first figure for the picture.
    ui.setTimerPeriod(layouts::reminderWindow(), layouts::ReminderWindow::countdownTimer, 0);
    ui.setVisible(layouts::mainWindow(), true);
    const HWND main = ui.windowHandle(layouts::mainWindow());
    // Places for 100 %, scaled like everything else (tools/screenshot.sh crops to them).
    const int dpi = toolkit::win32::dpiOfWindow(main);
    const auto at = [dpi](int length) { return toolkit::scaled(length, dpi); };
    SetWindowPos(main, nullptr, at(230), at(180), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(ui.windowHandle(layouts::reminderWindow()), nullptr, at(445), at(200), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    SetForegroundWindow(main);
    return ui.run();
}
