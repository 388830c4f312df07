// The program's two windows, as the toolkit builds them.
#pragma once

#include "toolkit/layout.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavmoor::layouts {

// The program's name: the main window's title, the tray icon's tooltip, the
// one-copy guard's name and the autostart Run value's name. ASCII, so the
// same in GBK and in UTF-16.
inline constexpr std::string_view kProgramName = "Tavmoor";
inline constexpr wchar_t kProgramNameWide[] = L"Tavmoor";

// The main window: clock, shutdown time fields, autostart box, power buttons.
const toolkit::WindowLayout& mainWindow();

// The reminder window: opened half a minute before the set time.
const toolkit::WindowLayout& reminderWindow();

// The program icon: the .ico file the main window carries, which is also the
// tray icon and the executable's DEFAULT_ICON. Each call makes a fresh copy,
// which the toolkit drops once it has made the icons: nothing holds the file
// for the whole run, and whose pages go back to the system when it is
// dropped. On Windows the copy is put together from that resource (empty if
// the executable has none), elsewhere from the built-in bytes.
toolkit::IcoFile programIcon();

} // namespace tavmoor::layouts
