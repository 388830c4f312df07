#include "toolkit/key_guard/key_guard.h"

#include <cstddef>

namespace tavmoor::toolkit {

// The difference of two tick readings, taken modulo 2^32, is the time between
// them across a wrap; read as signed, a key stamped before the showing comes
// out negative.
bool keyPressAccepted(std::uint32_t armedAt, std::uint32_t pressedAt, int guardMs) {
    if (guardMs <= 0) {
        return true;
    }
    const auto elapsed = static_cast<std::int32_t>(pressedAt - armedAt);
    return elapsed >= guardMs;
}

bool KeyGuard::restart(std::uint32_t now) {
    from_ = now;
    bool cut = false;
    for (KeyState& key : keys_) {
        if (key.held == Held::through && key.guarded) {
            key.held = Held::ignored;
            cut = true;
        }
    }
    return cut;
}

bool KeyGuard::ignores(const KeyEvent& event, int guardMs) {
    KeyState& key = keys_[static_cast<std::size_t>(event.key)];
    switch (event.stroke) {
    case KeyStroke::release: {
        const bool ignored = key.held == Held::ignored;
        key = KeyState{};
        return ignored;
    }
    case KeyStroke::repeat:
        if (key.held != Held::up) {
            return key.held == Held::ignored;
        }
        break; // held since before the window had the keyboard: judged as its press
    case KeyStroke::press: break;
    }
    const bool accepted = keyPressAccepted(from_, event.time, guardMs);
    key = KeyState{accepted ? Held::through : Held::ignored, guardMs > 0};
    return !accepted;
}

} // namespace tavmoor::toolkit
