// Which key presses a guarded control takes, by the time since its window was
// shown; and which of a key's presses, repeats and releases reach it as the
// guard starts over around them.
#include "toolkit/key_guard/key_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavmoor::toolkit {
namespace {

// Times are 32-bit millisecond tick counts that wrap.
struct KeyCase {
    const char* what;
    std::uint32_t shownAt;
    std::uint32_t pressedAt;
    int guardMs;
    bool accepted;
};

// The expectations follow the wrapped 32-bit difference read as signed. For example, 0x4DC −
// 0xFFFFFF00 = 1500 ms is accepted, 0x90 − 0xFFFFFF00 = 400 ms is refused, and 4990 − 5000 = −10
// is refused as typed before the showing.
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

// The guard is half-open: 5999 is refused and 6000, exactly guardMs later, is accepted. A guard of
// 0 or less accepts a press at the very instant of showing.
TEST(KeyGuard, AKeyPressesAGuardedControlOnlyOnceTheGuardHasRunOut) {
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(keyPressAccepted(c.shownAt, c.pressedAt, c.guardMs), c.accepted)
            << c.what << ": shown at " << c.shownAt << ", pressed at " << c.pressedAt << ", guard " << c.guardMs;
    }
}

// One step of a story: the guard starting over, or a key event and whether
// the control must not see it. A restart's `ignored` says whether it cut
// off a key that had reached the control (to be let go without a click).
struct Step {
    bool restart;
    GuardedKey key;
    KeyStroke stroke;
    std::uint32_t time;
    bool ignored;
};

// A restart step uses only its time and whether it should report a cut-off key. The cut-off report
// defaults to none.
constexpr Step restartAt(std::uint32_t time, bool cut = false) {
    return {true, GuardedKey::space, KeyStroke::press, time, cut};
}
constexpr Step space(KeyStroke stroke, std::uint32_t time, bool ignored) {
    return {false, GuardedKey::space, stroke, time, ignored};
}
constexpr Step enter(KeyStroke stroke, std::uint32_t time, bool ignored) {
    return {false, GuardedKey::enter, stroke, time, ignored};
}

// guardMs is passed to every ignores call in the story. A restart only takes its time.
struct Story {
    const char* what;
    int guardMs;
    std::vector<Step> steps;
};

// These aliases and booleans let each story line read as key, stroke, time and outcome.
constexpr auto press = KeyStroke::press;
constexpr auto repeat = KeyStroke::repeat;
constexpr auto release = KeyStroke::release;
constexpr bool ignored = true;
constexpr bool passes = false;

// A press the guard ignores carries its repeats and release with it, even after the guard ends. A
// fresh press after a restart is judged from the restart's time: 61200 − 60300 = 900 is ignored,
// while 61300 − 60300 = 1000 passes. Across the wrap, 0x300 − 0xFFFFFF80 = 896 is ignored and
// 0x400 − 0xFFFFFF80 = 1152 passes. A repeat with no seen press is judged as a press, and a
// release with no seen press passes.
const Story kStories[] = {
    {"a press inside the guard goes with its repeats and release, long after",
     1000,
     {restartAt(5000), space(press, 5200, ignored), space(repeat, 6500, ignored), space(repeat, 6530, ignored),
      space(release, 6600, ignored), space(press, 6700, passes), space(release, 6780, passes)}},
    {"a press after the guard reaches the control with its repeats and release",
     1000,
     {restartAt(5000), space(press, 6000, passes), space(repeat, 6500, passes), space(release, 6600, passes)}},
    {"Space down across a restart long after the guard: its repeats and release go",
     1000,
     {restartAt(5000), space(press, 60000, passes), restartAt(60300, true), space(repeat, 60330, ignored),
      space(repeat, 61800, ignored), space(release, 62000, ignored)}},
    {"a fresh press a second after the restart acts",
     1000,
     {restartAt(5000), space(press, 60000, passes), restartAt(60300, true), space(release, 60400, ignored),
      space(press, 61400, passes), space(release, 61480, passes)}},
    {"a fresh press within the second after the restart does not",
     1000,
     {restartAt(5000), space(press, 60000, passes), restartAt(60300, true), space(release, 60400, ignored),
      space(press, 61200, ignored), space(release, 61300, ignored), space(press, 61300, passes)}},
    {"Enter down across a restart: its repeats and release go",
     1000,
     {restartAt(5000), enter(press, 60000, passes), restartAt(60300, true), enter(repeat, 61500, ignored),
      enter(release, 61600, ignored), enter(press, 61700, passes)}},
    {"both keys down across a restart, let go in either order",
     1000,
     {restartAt(5000), space(press, 60000, passes), enter(press, 60010, passes), restartAt(60300, true),
      enter(release, 61500, ignored), space(repeat, 61510, ignored), space(release, 61600, ignored)}},
    {"a key released before the restart is not cut off: the next press is judged afresh",
     1000,
     {restartAt(5000), space(press, 60000, passes), space(release, 60080, passes), restartAt(60300, false),
      space(press, 61400, passes)}},
    {"a restart with no key down cuts nothing off",
     1000,
     {restartAt(5000), restartAt(9000, false), enter(press, 9500, ignored), enter(press, 10000, passes)}},
    {"a key pressed before the restart but handled after it is inside the guard",
     1000,
     {restartAt(5000), restartAt(60300), space(press, 60250, ignored), space(release, 61400, ignored)}},
    {"a key held from before the window had the keyboard: its first repeat is judged as its press",
     1000,
     {restartAt(5000), space(repeat, 5100, ignored), space(repeat, 6200, ignored), space(release, 6300, ignored),
      space(repeat, 7000, passes), space(release, 7100, passes)}},
    {"a release whose press was never seen reaches the control", 1000, {restartAt(5000), space(release, 5100, passes)}},
    {"the keys are told apart: Space cut off, Enter pressed afresh after the guard",
     1000,
     {restartAt(5000), space(press, 60000, passes), restartAt(60300, true), enter(press, 61400, passes),
      space(release, 61500, ignored), enter(release, 61600, passes)}},
    {"across the tick count's wrap: held across a restart just before it",
     1000,
     {restartAt(0xFFF00000u), space(press, 0xFFFFFF00u, passes), restartAt(0xFFFFFF80u, true),
      space(repeat, 0x00000100u, ignored), space(release, 0x00000200u, ignored), space(press, 0x00000300u, ignored),
      space(release, 0x00000310u, ignored), space(press, 0x00000400u, passes)}},
    {"across the tick count's wrap: a restart just after it, a press stamped just before",
     1000,
     {restartAt(0x00000010u), space(press, 0xFFFFFFF0u, ignored), space(release, 0x00000500u, ignored),
      space(press, 0x000003F7u, ignored), space(press, 0x000003F8u, passes)}},
    {"no guard: every key reaches the control, and a restart cuts none off",
     0,
     {restartAt(5000), space(press, 5000, passes), restartAt(5100, false), space(repeat, 5200, passes),
      space(release, 5300, passes)}},
};

// Builds failure messages only. Any key other than Space prints as Enter, and any stroke other
// than press or repeat prints as release.
std::string strokeName(const Step& step) {
    const char* key = step.key == GuardedKey::space ? "Space" : "Enter";
    const char* stroke = step.stroke == KeyStroke::press    ? " press"
                         : step.stroke == KeyStroke::repeat ? " repeat"
                                                            : " release";
    return std::string{key} + stroke;
}

// Each story starts a new guard so no key state carries over. Steps run in order because each
// answer depends on the presses, releases and restarts before it.
TEST(KeyGuard, AKeyDownAcrossARestartReachesNothingWithItsRepeatsAndRelease) {
    for (const Story& story : kStories) {
        KeyGuard guard;
        for (std::size_t i = 0; i < story.steps.size(); ++i) {
            const Step& step = story.steps[i];
            if (step.restart) {
                EXPECT_EQ(guard.restart(step.time), step.ignored)
                    << story.what << ", step " << i << ": the restart at " << step.time
                    << (step.ignored ? " should cut a key off" : " should cut nothing off");
            } else {
                EXPECT_EQ(guard.ignores({step.key, step.stroke, step.time}, story.guardMs), step.ignored)
                    << story.what << ", step " << i << ": " << strokeName(step) << " at " << step.time
                    << (step.ignored ? " should be ignored" : " should reach the control");
            }
        }
    }
}

} // namespace
} // namespace tavmoor::toolkit
