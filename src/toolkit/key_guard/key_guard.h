// A window that opens while the user is typing elsewhere must not take a key
// meant for that other window as a press of its button: for a while after
// the window is shown, again after it is activated other than by a click on
// it, and again when the person may be back at the screen (a wake, the
// display on again, an unlock), keys that would press a guarded control are
// ignored. A key already down when the guard starts over is ignored too,
// with its repeats and its release: it was typed before the person could
// see the window again, or it woke or lit the screen.
//
// The whole decision is here, in plain code: the toolkit's windows and its
// test double both hand it their restarts and their key events.
#pragma once

#include <array>
#include <cstdint>

namespace tavmoor::toolkit {

// Whether a key pressed at `pressedAt` may press a control guarded for
// `guardMs` milliseconds after its window was shown or activated at
// `armedAt`. Both times are readings of the system's millisecond tick count,
// which wraps after 49.7 days; a key pressed before that moment (queued
// while the window opened) counts as pressed at once. A guard of 0 or less
// lets every key in.
bool keyPressAccepted(std::uint32_t armedAt, std::uint32_t pressedAt, int guardMs);

// The keys with which a focused button is pressed.
enum class GuardedKey { space, enter };

// What a key message says of its key: pressed (it was up before), repeated
// while held down, or released.
enum class KeyStroke { press, repeat, release };

struct KeyEvent {
    GuardedKey key = GuardedKey::space;
    KeyStroke stroke = KeyStroke::press;
    std::uint32_t time = 0; // the tick count when it was typed
};

// One window's key guard: when it last started, and what became of each key
// since its last press.
class KeyGuard {
public:
    // The guard starts over at `now` (a tick count). A key that is down and
    // reached a guarded control is cut off: its repeats and its release are
    // ignored from now on. True when one was: the control it pushed must be
    // let go without a click.
    bool restart(std::uint32_t now);
    // Whether the event must not reach the focused control, which is guarded
    // for `guardMs` (0 or less: no guard). A press is judged by its time;
    // a repeat and a release go as their press went, and a repeat of a key
    // whose press was not seen (held since before the window had the
    // keyboard) is judged as its press.
    bool ignores(const KeyEvent& event, int guardMs);

private:
    enum class Held { up, through, ignored };
    struct KeyState {
        Held held = Held::up;
        bool guarded = false; // it reached a control with a guard
    };

    std::uint32_t from_ = 0;
    std::array<KeyState, 2> keys_{};
};

} // namespace tavmoor::toolkit
