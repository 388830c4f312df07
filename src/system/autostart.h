// Start with Windows: the value "Tavmoor" under the Run key, switched by the
// main window's check box 选择框_开机自动运行 and the tray menu item
// "开机自动运行", whose two marks show whether a value is stored.
//
// The machine-wide Run key comes first. A standard user cannot write there,
// so when that write fails the value goes under the user's own Run key; a
// value in either place counts, and switching off deletes both (or, where
// no value is deleted, a key of its name under the Run key). The marks
// are set before the registry is touched and, once the switch is done, set
// again from what the registry holds, so they never show a choice that was
// not stored.
#pragma once

#include "layouts/layouts.h"
#include "services/services.h"
#include "toolkit/toolkit.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavmoor::system {

// Where the value lives: the roots of the registry operations, and the
// path whose last part is the value name.
inline constexpr services::RegistryRoot kMachineRoot = services::RegistryRoot::localMachine;
inline constexpr services::RegistryRoot kUserRoot = services::RegistryRoot::currentUser;
inline constexpr std::string_view kAutostartPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\Tavmoor";
static_assert(kAutostartPath.ends_with(layouts::kProgramName), "the Run value is named after the program");

// The command Windows runs: the executable's folder, "\", its name. A drive
// root keeps its own backslash (C:\ gives C:\\x.exe). In double quotes
// when it holds a space, so Windows cannot take a prefix of it for the program.
std::string autostartCommand(std::string_view folder, std::string_view executableName);

// The start-up check: both marks on when a value is stored in either place.
void showAutostartState(toolkit::Toolkit& ui, services::Services& services);

// The check box was clicked; it has toggled itself already.
void autostartBoxClicked(toolkit::Toolkit& ui, services::Services& services);

// The tray menu item was selected.
void autostartMenuSelected(toolkit::Toolkit& ui, services::Services& services);

// Binds the check box and the menu item of the main window.
void bindAutostart(toolkit::Toolkit& ui, services::Services& services);

} // namespace tavmoor::system
