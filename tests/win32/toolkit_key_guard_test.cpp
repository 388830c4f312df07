// A button with a key guard on a real window: keys stamped within the guard
// after the window was shown do not press it, keys after it do, and a mouse
// click acts at once. A key down when the guard starts over (the person
// back at the screen) presses nothing with its repeats and release.
#include "toolkit_fixture.h"

#include "support/real_input.h"

#include <array>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using testing_support::ToolkitTest;

constexpr std::array kGuardControls{
    ControlLayout{.kind = ControlKind::button,
                  .name = "other",
                  .left = 88,
                  .top = 40,
                  .width = 75,
                  .height = 25,
                  .text = "other",
                  .tabStop = true},
    ControlLayout{.kind = ControlKind::button,
                  .name = "guarded",
                  .left = 8,
                  .top = 40,
                  .width = 75,
                  .height = 25,
                  .text = "guarded",
                  .tabStop = true},
};
const WindowLayout kGuarded{.title = "guarded",
                            .width = 175,
                            .height = 108,
                            .visible = true,
                            .alwaysOnTop = true,
                            .escCloses = true,
                            .controls = kGuardControls};

constexpr int kGuardMs = 1000;
constexpr LPARAM kFirstPress = 1;
constexpr LPARAM kRepeat = 1 | (LPARAM{1} << 30);
constexpr LPARAM kRelease = 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31);

class KeyGuard : public ToolkitTest {
protected:
    // The pointer goes back where it was, so a later test's click starts from
    // the same place as when run alone.
    KeyGuard() { GetCursorPos(&pointerBefore_); }
    ~KeyGuard() override {
        SetCursorPos(pointerBefore_.x, pointerBefore_.y);
        pumpFor(100ms);
    }
    POINT pointerBefore_{};

    // Loads the window with the guard set as a created handler sets it; the
    // tick counts around the load bound the moment it was shown.
    void load() {
        // The pointer waits in a corner, away from where the window opens: a
        // fresh display has it in the middle of the screen, on a button, and
        // Windows would tell the window so once it is shown.
        SetCursorPos(1, 1);
        pumpFor(100ms);
        ui->onCreated(kGuarded, [&] { ui->setKeyGuard(kGuarded, "guarded", kGuardMs); });
        ui->onClicked(kGuarded, "guarded", [&] { events.push_back("guarded clicked"); });
        ui->onClicked(kGuarded, "other", [&] { events.push_back("other clicked"); });
        before = GetTickCount();
        ASSERT_TRUE(ui->loadWindow(kGuarded, nullptr, false));
        after = GetTickCount();
        window = ui->windowHandle(kGuarded);
        guarded = testing_support::controlOf(window, kGuarded, "guarded");
        other = testing_support::controlOf(window, kGuarded, "other");
        ASSERT_NE(guarded, nullptr);
        ASSERT_NE(other, nullptr);
        SetForegroundWindow(window);
        pumpFor(100ms);
    }

    // A key message to the focused control through the toolkit, stamped `at`.
    void key(UINT message, WPARAM vk, LPARAM lParam, DWORD at) {
        MSG m{GetFocus(), message, vk, lParam, at, {}};
        ui->dispatch(m);
        pumpFor(30ms);
    }
    // Press and release, the press stamped at `pressedAt`.
    void press(WPARAM vk, DWORD pressedAt) {
        key(WM_KEYDOWN, vk, kFirstPress, pressedAt);
        key(WM_KEYUP, vk, kRelease, pressedAt + 80);
    }
    // Stamps well inside and well past the guard, whenever the window was shown.
    DWORD early() const { return before + 200; }
    DWORD late() const { return after + kGuardMs + 100; }

    DWORD before = 0;
    DWORD after = 0;
    HWND window = nullptr;
    HWND guarded = nullptr;
    HWND other = nullptr;
};

TEST_F(KeyGuard, SpaceWithinTheGuardPressesNothingAndSpaceAfterItPresses) {
    load();
    SetFocus(guarded);
    ASSERT_EQ(GetFocus(), guarded);

    press(VK_SPACE, early());
    EXPECT_TRUE(events.empty()) << "Space 0.2 s after the showing";
    EXPECT_EQ(SendMessageW(guarded, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "nor is it left pushed";
    EXPECT_EQ(GetFocus(), guarded);

    press(VK_SPACE, late());
    EXPECT_EQ(events, (std::vector<std::string>{"guarded clicked"})) << "Space 1.1 s after the showing";
}

TEST_F(KeyGuard, AKeyHeldFromWithinTheGuardNeverPresses) {
    load();
    SetFocus(guarded);
    key(WM_KEYDOWN, VK_SPACE, kFirstPress, early());
    key(WM_KEYDOWN, VK_SPACE, kRepeat, late());
    key(WM_KEYDOWN, VK_SPACE, kRepeat, late() + 30);
    key(WM_KEYUP, VK_SPACE, kRelease, late() + 60);
    EXPECT_TRUE(events.empty()) << "its repeats and release after the guard";

    press(VK_SPACE, late() + 100);
    EXPECT_EQ(events, (std::vector<std::string>{"guarded clicked"})) << "a new press after it";
}

TEST_F(KeyGuard, OnlyTheGuardedControlIsGuardedAndTabStillMoves) {
    load();
    SetFocus(other);
    press(VK_SPACE, early());
    EXPECT_EQ(events, (std::vector<std::string>{"other clicked"}));

    key(WM_KEYDOWN, VK_TAB, kFirstPress, early());
    EXPECT_EQ(GetFocus(), guarded) << "Tab within the guard";
}

// The guard starts over as Windows tells the window of a resume.
void resume(HWND window) { SendMessageW(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0); }

bool pushed(HWND button) { return (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

TEST_F(KeyGuard, SpaceDownWhenTheGuardStartsOverIsLetGoWithoutAClick) {
    load();
    SetFocus(guarded);
    key(WM_KEYDOWN, VK_SPACE, kFirstPress, late());
    ASSERT_TRUE(pushed(guarded)) << "Space down after the guard pushes the button";
    resume(window);
    const DWORD restartedAt = GetTickCount();
    EXPECT_FALSE(pushed(guarded)) << "let go as the guard starts over";
    EXPECT_NE(GetCapture(), guarded) << "nor does it keep the mouse capture";
    key(WM_KEYDOWN, VK_SPACE, kRepeat, restartedAt + 1500);
    EXPECT_FALSE(pushed(guarded)) << "its auto-repeat pushes it again";
    key(WM_KEYUP, VK_SPACE, kRelease, restartedAt + 1600);
    EXPECT_TRUE(events.empty()) << "Space down across the restart clicked as it came up";

    press(VK_SPACE, restartedAt + 1100);
    EXPECT_EQ(events, (std::vector<std::string>{"guarded clicked"})) << "a fresh press a second after";
}

// Enter clicks a default push button as it goes down, as in a dialog: a
// press after the guard acts then, and its auto-repeats after a restart do
// not click again.
TEST_F(KeyGuard, EnterDownWhenTheGuardStartsOverClicksNoMore) {
    load();
    SendMessageW(guarded, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    SetFocus(guarded);
    key(WM_KEYDOWN, VK_RETURN, kFirstPress, late());
    ASSERT_EQ(events, (std::vector<std::string>{"guarded clicked"}))
        << "Enter on a default push button after the guard";
    resume(window);
    const DWORD restartedAt = GetTickCount();
    key(WM_KEYDOWN, VK_RETURN, kRepeat, restartedAt + 1500);
    key(WM_KEYDOWN, VK_RETURN, kRepeat, restartedAt + 1530);
    key(WM_KEYUP, VK_RETURN, kRelease, restartedAt + 1600);
    EXPECT_EQ(events.size(), 1u) << "Enter's auto-repeats after the restart clicked again";

    key(WM_KEYDOWN, VK_RETURN, kFirstPress, restartedAt + 1700);
    EXPECT_EQ(events.size(), 2u) << "a fresh Enter a second after";
}

TEST_F(KeyGuard, AMouseClickWithinTheGuardActsAtOnce) {
    load();
    SetFocus(guarded);
    // Under Wine a click can land where the pointer was before its move was
    // handled. So the pointer goes to the button first, the test waits until
    // the button itself has had a mouse move from the queue, and the click
    // then comes with no move of its own, where the pointer is.
    // A move handled late can still take the pointer elsewhere: it has to
    // stay on the button for a while, or it is moved there again.
    testing_input::PointerArrival pointer;
    ASSERT_TRUE(pointer.hooked());
    bool settled = false;
    for (int attempt = 0; attempt < 3 && !settled; ++attempt) {
        pointer.reset();
        testing_input::moveCursorToCentreOf(guarded);
        settled = pumpUntil([&] { return pointer.arrivedAt(guarded); }, 300ms);
        pumpFor(50ms);
        settled = settled && pointer.arrivedAt(guarded);
    }
    ASSERT_TRUE(settled) << "the pointer never stayed on the button";
    ASSERT_TRUE(testing_input::leftClick());
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }, 2s)) << "no click seen";
    EXPECT_LT(GetTickCount() - before, static_cast<DWORD>(kGuardMs)) << "the test itself was too slow";
    EXPECT_EQ(events, (std::vector<std::string>{"guarded clicked"}));
}

} // namespace
} // namespace tavmoor::toolkit::win32
