// Names for screen readers where a control shows none. Windows' accessibility
// layer names an edit box after the static text that lies just before it in
// z-order, the rule every screen reader relies on; the fields' neighbours
// are buttons and the toolkit's own labels, so each field gets a standard
// Static of its own, of no size: nothing on screen changes, and it stays
// visible, as hidden windows are passed over in that search.
#include "base/text.h"
#include "toolkit/win32/window.h"

namespace tavmoor::toolkit::win32 {

void Window::addSpokenNames() {
    for (const Control& control : controls_) {
        if (control.handle == nullptr || control.layout->spokenName.empty()) {
            continue;
        }
        RECT place{};
        GetWindowRect(control.handle, &place);
        const HWND parent = GetParent(control.handle);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
        const HWND name = CreateWindowExW(0, L"Static", base::toWide(control.layout->spokenName).c_str(),
                                          WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, place.left, place.top, 0, 0,
                                          parent, nullptr, host_.instance(), nullptr);
        if (name == nullptr) {
            continue;
        }
        const HWND above = GetWindow(control.handle, GW_HWNDPREV);
        SetWindowPos(name, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

} // namespace tavmoor::toolkit::win32
