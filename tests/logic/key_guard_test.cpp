// Which key presses a guarded control takes, by the time since its window was shown.
#include "toolkit/key_guard/key_guard.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavmoor::toolkit {
namespace {

struct KeyCase {
    const char* what;
    std::uint32_t shownAt;
    std::uint32_t pressedAt;
    int guardMs;
    bool accepted;
};

constexpr KeyCase kKeyCases[] = {
    {"at the very moment the window was shown", 5000, 5000, 1000, false},
    {"0.2 s after", 5000, 5200, 1000, false},
    {"the last millisecond of the guard", 5000, 5999, 1000, false},
    {"when the guard ends", 5000, 6000, 1000, true},
    {"1.5 s after", 5000, 6500, 1000, true},
    {"a minute after", 5000, 65000, 1000, true},
    {"typed before the window was shown, handled after", 5000, 4990, 1000, false},
    {"0.2 s after, across the tick count's wrap", 0xFFFFFF00u, 0x00000090u, 1000, false},
    {"1.5 s after, across the tick count's wrap", 0xFFFFFF00u, 0x000004DCu, 1000, true},
    {"typed just before a showing at the wrap", 0x00000010u, 0xFFFFFFF0u, 1000, false},
    {"no guard", 5000, 5000, 0, true},
    {"a negative guard is none", 5000, 5000, -1, true},
};

TEST(KeyGuard, AKeyPressesAGuardedControlOnlyOnceTheGuardHasRunOut) {
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(keyPressAccepted(c.shownAt, c.pressedAt, c.guardMs), c.accepted)
            << c.what << ": shown at " << c.shownAt << ", pressed at " << c.pressedAt << ", guard " << c.guardMs;
    }
}

} // namespace
} // namespace tavmoor::toolkit
