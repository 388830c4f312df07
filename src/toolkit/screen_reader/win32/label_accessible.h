// What a screen reader is told of a label. Windows knows a window of the
// toolkit's own label class only as "client"; a label answers as a standard
// static text does: that role, its text as its name, read-only.
#pragma once

#include <windows.h>

namespace tavmoor::toolkit::win32 {

// The answer to WM_GETOBJECT for the label `label`.
LRESULT answerAsStaticText(HWND label, WPARAM wParam, LPARAM lParam);

} // namespace tavmoor::toolkit::win32
