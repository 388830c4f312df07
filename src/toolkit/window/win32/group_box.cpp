/*
 * Subclasses a group box so its child controls' notifications reach the top-level window. The
 * replaced procedure is kept as a window property, which marks the box as already subclassed and
 * lets all other messages go on to that procedure.
 */
#include "toolkit/window/win32/group_box.h"

#include "toolkit/constants.h"

namespace tavmoor::toolkit::win32 {
namespace {

bool isChildNotification(UINT message) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: return true;
    default: return false;
    }
}

LRESULT CALLBACK groupBoxProcedure(HWND group, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(group, kGroupBoxPreviousProcedure));
    if (isChildNotification(message)) {
        // The root window's answer, such as a colour brush, goes back to the control.
        return SendMessageW(GetAncestor(group, GA_ROOT), message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(group, kGroupBoxPreviousProcedure);
    }
    return previous ? CallWindowProcW(previous, group, message, wParam, lParam)
                    : DefWindowProcW(group, message, wParam, lParam);
}

} // namespace

void forwardChildNotifications(HWND groupBox) {
    // A second call would store groupBoxProcedure as its own previous procedure.
    if (GetPropW(groupBox, kGroupBoxPreviousProcedure) != nullptr) {
        return;
    }
    const LONG_PTR previous = GetWindowLongPtrW(groupBox, GWLP_WNDPROC);
    if (SetPropW(groupBox, kGroupBoxPreviousProcedure, reinterpret_cast<HANDLE>(previous))) {
        SetWindowLongPtrW(groupBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&groupBoxProcedure));
    }
}

} // namespace tavmoor::toolkit::win32
