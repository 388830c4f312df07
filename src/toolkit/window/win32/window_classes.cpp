/*
 * Registers the toolkit's four window classes (its windows, labels, timers and message-box owners)
 * the first time it is called in the process. Each registration uses registerClass, which gives
 * every class the arrow cursor and the button-face background. A class that fails to register is
 * only traced; the caller is not told. The static local runs its initialiser once, so any later
 * call does nothing, whatever instance it passes.
 */
#include "toolkit/window/win32/window_classes.h"

#include "base/win32/debug_trace.h"
#include "toolkit/constants.h"
#include "toolkit/window/win32/label.h"
#include "toolkit/window/win32/window.h"

namespace tavmoor::toolkit::win32 {
namespace {

void registerClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int extraBytes) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof(cls);
    cls.lpfnWndProc = procedure;
    cls.hInstance = instance;
    cls.cbWndExtra = extraBytes;
    cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // The system colour index plus one, used as a brush handle, makes Windows paint the background
    // in that system colour.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    cls.lpszClassName = name;
    // Without its class no window of that kind can be made; the toolkit's
    // start-up error follows, and the trace says why.
    if (RegisterClassExW(&cls) == 0) {
        base::traceLastError("RegisterClassExW", "window class");
    }
}

} // namespace

void registerWindowClasses(HINSTANCE instance) {
    static const bool registered = [instance] {
        registerClass(instance, kWindowClass, Window::procedure, 0);
        registerClass(instance, kLabelClass, labelProcedure, kLabelExtraBytes);
        registerClass(instance, kTimerClass, Window::timerProcedure, 0);
        registerClass(instance, kOwnerClass, DefWindowProcW, 0);
        return true;
    }();
    (void)registered;
}

} // namespace tavmoor::toolkit::win32
