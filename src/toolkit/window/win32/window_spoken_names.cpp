// What screen readers hear: names where a control shows none, and news.
//
// Names. Windows' accessibility
// layer names an edit box after the static text that lies just before it in
// z-order, the rule every screen reader relies on; the fields' neighbours
// are buttons and the toolkit's own labels, so each field gets a standard
// Static of its own, of no size: nothing on screen changes, and it stays
// visible, as hidden windows are passed over in that search.
#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "toolkit/constants.h"
#include "toolkit/screen_reader/win32/live_region.h"
#include "toolkit/window/win32/window.h"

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
            base::traceLastError("CreateWindowExW", "spoken name");
            continue;
        }
        const HWND above = GetWindow(control.handle, GW_HWNDPREV);
        SetWindowPos(name, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// News is told once the handler that asks for it has returned, so a window
// loaded by it is on screen by then: readers pass over hidden windows.
void Window::announce(std::string_view name) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].layout->name == name && controls_[i].handle != nullptr) {
            PostMessageW(hwnd_, kAnnounceMessage, i, 0);
        }
    }
}

// The name change says what changed; the live-region change asks readers
// to read it out though the focus is elsewhere.
void Window::onAnnounce(std::size_t index) {
    if (index >= controls_.size() || controls_[index].handle == nullptr) {
        return;
    }
    Control& announced = controls_[index];
    const HWND control = announced.handle;
    if (!announced.liveRegion) {
        announced.liveRegion = true; // tried once: where the system cannot annotate, the events still go
        markPoliteLiveRegion(control);
    }
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, control, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace tavmoor::toolkit::win32
