// The main window's 关机 and 重启 buttons: they act at once, forced, with no
// confirmation and without saving the time fields first.
#pragma once

#include "services/services.h"
#include "toolkit/toolkit.h"

namespace tavmoor::system {

void bindPowerButtons(toolkit::Toolkit& ui, services::Services& services);

} // namespace tavmoor::system
