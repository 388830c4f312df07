// The main window in the notification area: its tray icon, the tray menu's
// show/hide and quit, and hiding the window whenever it is minimised.
#pragma once

#include "toolkit/toolkit.h"

namespace tavmoor::shell {

// Where the .ico file the tray shows after a minimise comes from: the program icon.
toolkit::IcoSource trayIconSource();

// Tray event: 3 opens the tray menu; 1 and 2 show the window at its normal size.
void mainWindowTrayEvent(toolkit::Toolkit& ui, toolkit::TrayEvent event);
// Size changed: a minimised main window is hidden, and its tray icon set again.
void mainWindowSizeChanged(toolkit::Toolkit& ui);
// "显示/隐藏窗口": toggles visibility and brings the window to the top without activating it.
void showHideSelected(toolkit::Toolkit& ui);
// "退出": removes the tray icon, then ends the program with exit code 0.
void quitSelected(toolkit::Toolkit& ui);

void bindTray(toolkit::Toolkit& ui);

} // namespace tavmoor::shell
