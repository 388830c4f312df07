// An edit box's lost-focus event, raised after the focus change instead of
// inside it. Windows sends EN_KILLFOCUS in the middle of moving the focus
// (and of deactivating the window, and of a button's WM_LBUTTONDOWN); a
// handler that opened a window there would break the move: the button would
// never see its release, and every focus return would raise the next event.
// So the event is posted, and raised only when the move has ended inside the
// window: the window is still shown and has the focus, no mouse button is
// held (the click that moved the focus has been delivered first), and no
// other lost-focus handler is running.
#include "base/win32/debug_trace.h"
#include "toolkit/constants.h"
#include "toolkit/window/win32/window.h"

#include <algorithm>
#include <utility>

namespace tavmoor::toolkit::win32 {
namespace {

constexpr UINT kMouseReleasePollMs = 15;

// A press the thread has seen without its release, or a control holding the mouse.
bool mouseHeld() {
    return GetCapture() != nullptr || GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 ||
           GetKeyState(VK_MBUTTON) < 0;
}

} // namespace

// Focus moves made while a lost-focus handler runs (its message box taking
// the focus, its own setFocus back to the field) raise nothing.
void Window::deferLostFocus(std::size_t index) {
    if (!host_.lostFocusRunning()) {
        PostMessageW(hwnd_, kDeferredLostFocusMessage, index, 0);
    }
}

void Window::onDeferredLostFocus(std::size_t index) {
    if (index >= controls_.size()) {
        return;
    }
    if (!mouseHeld()) {
        raiseLostFocus(index);
        return;
    }
    // The release is input, which comes after posted messages: wait for it
    // with a timer, whose message comes only once the queue holds no input.
    if (std::find(waitingForRelease_.begin(), waitingForRelease_.end(), index) == waitingForRelease_.end()) {
        waitingForRelease_.push_back(index);
    }
    if (SetTimer(hwnd_, kMouseReleaseTimerId, kMouseReleasePollMs, nullptr) == 0) {
        base::traceLastError("SetTimer", "mouse release");
    }
}

void Window::onMouseReleaseTimer() {
    if (mouseHeld()) {
        return;
    }
    KillTimer(hwnd_, kMouseReleaseTimerId);
    for (const std::size_t index : std::exchange(waitingForRelease_, {})) {
        raiseLostFocus(index);
    }
}

// Nothing is raised when the focus left because the whole window went
// (deactivated, minimised, hidden), when it has come back to the box (an
// activation passes the focus through the window itself on its way back),
// nor while another lost-focus handler runs.
void Window::raiseLostFocus(std::size_t index) {
    if (!exists() || host_.lostFocusRunning() || !IsWindowVisible(hwnd_) || IsIconic(hwnd_) ||
        !focusOnOtherControl(controls_[index].handle)) {
        return;
    }
    const auto& handlers = host_.handlers(layout_).lostFocus;
    const auto found = handlers.find(controls_[index].layout->name);
    if (found != handlers.end()) {
        host_.runLostFocusHandler(found->second);
    }
}

bool Window::focusOnOtherControl(HWND left) const {
    const HWND focus = GetFocus();
    return focus != nullptr && focus != left && IsChild(hwnd_, focus);
}

} // namespace tavmoor::toolkit::win32
