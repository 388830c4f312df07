// Live regions: a control whose new text screen readers read out though the
// focus is elsewhere (the reminder's count). The events alone tell readers
// that it changed; the live setting tells those that wait for it (Narrator)
// how to read it, and a plain window can carry it only as the system's
// annotation of its accessible object.
#pragma once

#include <windows.h>

namespace tavmoor::toolkit::win32 {

// Gives `control` the live setting "polite"; false (and a trace) where the
// system cannot annotate it.
bool markPoliteLiveRegion(HWND control);

} // namespace tavmoor::toolkit::win32
