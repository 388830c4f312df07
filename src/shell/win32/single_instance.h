// One running copy per executable and session. A second start of the same
// executable (a double-click while the copy started with Windows runs) shows
// the running copy's main window and ends, before it has created a window or
// touched a file: two copies would mean two reminders, and cancelling one
// would leave the other to power the machine off.
#pragma once

#include "base/win32/unique.h"

#include <string>

namespace tavmoor::shell {

// The path as copies compare it: the file's final path (links, short names and
// the spelling of the folders resolved by the file system), case folded.
// Falls back to the full long path when the file cannot be opened.
std::wstring canonicalPath(const std::wstring& path);

// Held for the whole run; the system lets it go when the process ends, however
// it ends. Creating the named object is one atomic step, so of two copies
// started at the same moment exactly one holds it.
class InstanceGuard {
public:
    explicit InstanceGuard(const std::wstring& canonical);
    // False when another copy of the same executable runs in this session.
    bool held() const { return held_; }

private:
    base::UniqueHandle mutex_;
    bool held_ = true;
};

// Shows the running copy's main window as a left click on its tray icon would:
// visible, restored and active. Waits a bounded time for a copy that is
// still starting; does nothing when none shows up.
void showRunningCopy(const std::wstring& canonical);

} // namespace tavmoor::shell
