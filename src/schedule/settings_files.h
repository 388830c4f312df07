// The shutdown time's two files: the hour field 编辑框1 and the minute field
// 编辑框2 of the main window, stored as typed in "1.txt" and "2.txt" beside
// the executable. The fields are the only record of the time: every reader
// takes their text.
#pragma once

#include "services/services.h"
#include "toolkit/toolkit.h"

namespace tavmoor::schedule {

// Fills both fields from their files. Called once by the main window's
// created handler, after the controls exist.
void loadShutdownTime(toolkit::Toolkit& ui, services::Services& services);

// Stores both fields' texts as they are, with no validation: both files or
// neither. A failed save is silent and leaves both files as they were.
void saveShutdownTime(toolkit::Toolkit& ui, services::Services& services);

} // namespace tavmoor::schedule
