/*
 * Switches start-with-Windows on and off through a registry value, and shows the result. Both the
 * check box and the menu item route to switchOn or switchOff, and each then re-reads both roots
 * through stored().
 */
#include "system/autostart.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "system/registry.h"

namespace tavmoor::system {

using layouts::MainWindow;

namespace {

// The machine root is read first; the user root is read only when no value is found there.
bool stored(services::Services& services) {
    return registryValueExists(services, kMachineRoot, kAutostartPath) ||
           registryValueExists(services, kUserRoot, kAutostartPath);
}

// Sets the check box and the menu item together, so the two marks always agree.
void setMarks(toolkit::Toolkit& ui, bool on) {
    ui.setChecked(layouts::mainWindow(), MainWindow::autostartBox, on);
    ui.setMenuChecked(layouts::mainWindow(), MainWindow::autostartItem, on);
}

// Nothing is stored when the command has no GBK form: a value naming some
// other file would start nothing, yet show as switched on.
void switchOn(services::Services& services) {
    const auto folder = services.executableFolder();
    const auto name = services.executableName();
    // With either part unknown nothing is written, and the later re-read shows the marks off
    // unless a value was already stored.
    if (!folder || !name) {
        return;
    }
    const std::string command = autostartCommand(*folder, *name);
    // When the machine write fails, the value goes under the user root instead; a single call
    // writes only one of the two roots.
    if (!writeRegistryValue(services, kMachineRoot, kAutostartPath, command)) {
        writeRegistryValue(services, kUserRoot, kAutostartPath, command);
    }
}

// The value, or failing that a key of its name under the Run key, as some
// tools store a start-up entry.
void deleteStored(services::Services& services, services::RegistryRoot root) {
    if (!deleteRegistryValue(services, root, kAutostartPath)) {
        deleteRegistryKey(services, root, kAutostartPath);
    }
}

void switchOff(services::Services& services) {
    // Both roots are cleared, since a value left in either one would still count as switched on.
    deleteStored(services, kMachineRoot);
    deleteStored(services, kUserRoot);
}

} // namespace

std::string autostartCommand(std::string_view folder, std::string_view executableName) {
    std::string command{folder};
    command += '\\';
    command += executableName;
    // Example: the folder C:\Program Files with x.exe gives "C:\Program Files\x.exe" in quotes,
    // while D:\Apps with x.exe stays unquoted.
    if (command.find(' ') != std::string::npos) {
        return '"' + command + '"';
    }
    return command;
}

void showAutostartState(toolkit::Toolkit& ui, services::Services& services) {
    // This only sets the marks on; it never clears them.
    if (stored(services)) {
        setMarks(ui, true);
    }
}

void autostartBoxClicked(toolkit::Toolkit& ui, services::Services& services) {
    const auto& main = layouts::mainWindow();
    // The box has toggled already, so its new state is the choice: checked means switch on.
    if (ui.checked(main, MainWindow::autostartBox)) {
        ui.setMenuChecked(main, MainWindow::autostartItem, true);
        switchOn(services);
    } else {
        ui.setMenuChecked(main, MainWindow::autostartItem, false);
        switchOff(services);
    }
    // Re-reads the registry, so both marks show what is actually stored, whatever the switch
    // achieved.
    setMarks(ui, stored(services));
}

void autostartMenuSelected(toolkit::Toolkit& ui, services::Services& services) {
    const auto& main = layouts::mainWindow();
    // Here the item's mark is still the state before the choice, so a checked item means switch
    // off.
    if (ui.menuChecked(main, MainWindow::autostartItem)) {
        ui.setMenuChecked(main, MainWindow::autostartItem, false);
        ui.setChecked(main, MainWindow::autostartBox, false);
        switchOff(services);
    } else {
        ui.setMenuChecked(main, MainWindow::autostartItem, true);
        ui.setChecked(main, MainWindow::autostartBox, true);
        switchOn(services);
    }
    setMarks(ui, stored(services));
}

void bindAutostart(toolkit::Toolkit& ui, services::Services& services) {
    const auto& main = layouts::mainWindow();
    ui.onClicked(main, MainWindow::autostartBox, [&ui, &services] { autostartBoxClicked(ui, services); });
    ui.onMenuSelected(main, MainWindow::autostartItem, [&ui, &services] { autostartMenuSelected(ui, services); });
}

} // namespace tavmoor::system
