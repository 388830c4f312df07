// A window that opens while the user is typing elsewhere must not take a key
// meant for that other window as a press of its button: for a while after
// the window is shown, again after it is activated other than by a click on
// it, and again when the person may be back at the screen (a wake, the
// display on again, an unlock), keys that would press a guarded control are
// ignored.
#pragma once

#include <cstdint>

namespace tavmoor::toolkit {

// Whether a key pressed at `pressedAt` may press a control guarded for
// `guardMs` milliseconds after its window was shown or activated at
// `armedAt`. Both times are readings of the system's millisecond tick count,
// which wraps after 49.7 days; a key pressed before that moment (queued
// while the window opened) counts as pressed at once. A guard of 0 or less
// lets every key in.
bool keyPressAccepted(std::uint32_t armedAt, std::uint32_t pressedAt, int guardMs);

} // namespace tavmoor::toolkit
