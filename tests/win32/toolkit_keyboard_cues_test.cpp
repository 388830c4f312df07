// The toolkit's own keyboard steps tell the window that the keyboard is in
// use, as a dialog's do, so a hidden focus rectangle shows; a mouse click
// does not. Seen with a hook on the thread's sent messages.
#include "toolkit_fixture.h"

#include "support/real_input.h"

#include <array>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using testing_support::ToolkitTest;

constexpr std::array kCueControls{
    ControlLayout{.kind = ControlKind::button,
                  .name = "second",
                  .left = 88,
                  .top = 40,
                  .width = 75,
                  .height = 25,
                  .text = "second",
                  .tabStop = true},
    ControlLayout{.kind = ControlKind::button,
                  .name = "first",
                  .left = 8,
                  .top = 40,
                  .width = 75,
                  .height = 25,
                  .text = "first",
                  .tabStop = true},
};
const WindowLayout kCues{.title = "cues",
                         .width = 175,
                         .height = 108,
                         .visible = true,
                         .alwaysOnTop = true,
                         .escCloses = true,
                         .controls = kCueControls};

// The WM_CHANGEUISTATE messages sent on this thread while the hook is set.
class UiStateRequests {
public:
    UiStateRequests() {
        seen().clear();
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, record, nullptr, GetCurrentThreadId());
    }
    UiStateRequests(const UiStateRequests&) = delete;
    UiStateRequests& operator=(const UiStateRequests&) = delete;
    ~UiStateRequests() {
        if (hook_ != nullptr) {
            UnhookWindowsHookEx(hook_);
        }
    }
    bool hooked() const { return hook_ != nullptr; }
    // How many asked `window` to clear the hidden-focus state.
    static int showFocusTo(HWND window) {
        int count = 0;
        for (const auto& [target, wParam] : seen()) {
            count += target == window && LOWORD(wParam) == UIS_CLEAR && (HIWORD(wParam) & UISF_HIDEFOCUS) != 0;
        }
        return count;
    }

private:
    static std::vector<std::pair<HWND, WPARAM>>& seen() {
        static std::vector<std::pair<HWND, WPARAM>> messages;
        return messages;
    }
    static LRESULT CALLBACK record(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->message == WM_CHANGEUISTATE) {
            seen().emplace_back(sent->hwnd, sent->wParam);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_ = nullptr;
};

class KeyboardCues : public ToolkitTest {
protected:
    // The pointer goes back where it was, so a later test's click starts from
    // the same place as when run alone.
    KeyboardCues() { GetCursorPos(&pointerBefore_); }
    ~KeyboardCues() override {
        SetCursorPos(pointerBefore_.x, pointerBefore_.y);
        pumpFor(100ms);
    }
    POINT pointerBefore_{};

    void load(bool enterMovesFocus) {
        ASSERT_TRUE(ui->loadWindow(kCues, nullptr, false));
        ui->setEnterMovesFocus(kCues, enterMovesFocus);
        window = ui->windowHandle(kCues);
        first = testing_support::controlOf(window, kCues, "first");
        second = testing_support::controlOf(window, kCues, "second");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        SetForegroundWindow(window);
        pumpFor(100ms);
    }
    HWND window = nullptr;
    HWND first = nullptr;
    HWND second = nullptr;
};

TEST_F(KeyboardCues, EachKeyboardStepOfTheFocusAsksToShowIt) {
    load(true);
    struct Step {
        const char* what;
        WPARAM key;
        bool shift;
    };
    for (const Step& step : {Step{"Tab", VK_TAB, false}, Step{"Shift+Tab", VK_TAB, true},
                             Step{"Enter with Enter-moves-focus on", VK_RETURN, false}}) {
        SetFocus(first);
        UiStateRequests requests;
        ASSERT_TRUE(requests.hooked());
        pressKey(GetFocus(), step.key, step.shift);
        EXPECT_EQ(GetFocus(), second) << step.what << " moved the focus";
        EXPECT_EQ(UiStateRequests::showFocusTo(window), 1) << step.what;
    }
}

TEST_F(KeyboardCues, AMouseClickOrEnterThatMovesNothingDoesNotAsk) {
    load(false);
    SetFocus(first);
    UiStateRequests requests;
    ASSERT_TRUE(requests.hooked());
    pressKey(GetFocus(), VK_RETURN);
    EXPECT_EQ(GetFocus(), first) << "Enter-moves-focus is off";

    int clicks = 0;
    ui->onClicked(kCues, "second", [&] { ++clicks; });
    // Synthetic clicks under Wine now and then land before the window is
    // ready for them: a person would click again, and so does the test.
    for (int attempt = 0; attempt < 3 && clicks == 0; ++attempt) {
        ASSERT_TRUE(testing_input::leftClickOnCentreOf(second));
        pumpUntil([&] { return clicks > 0; }, 1s);
    }
    ASSERT_GT(clicks, 0) << "no click arrived in three tries";
    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(UiStateRequests::showFocusTo(window), 0);
}

} // namespace
} // namespace tavmoor::toolkit::win32
