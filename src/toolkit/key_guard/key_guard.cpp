#include "toolkit/key_guard/key_guard.h"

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

} // namespace tavmoor::toolkit
