// The shutdown time's controls on the main window: 保存关机时间 stores the
// fields (settings_files.h), and leaving a field checks its range
// (range_check.h).
#pragma once

#include "services/services.h"
#include "toolkit/toolkit.h"

namespace tavmoor::schedule {

// Binds the save button and the two lost-focus checks on the main window.
void bindTimeSettings(toolkit::Toolkit& ui, services::Services& services);

} // namespace tavmoor::schedule
