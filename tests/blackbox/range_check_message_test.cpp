// The range check of Tavmoor.exe as a user meets it: "时间设置错误！" comes
// once per departure from a field, after a click on 保存关机时间 has saved,
// and never when the user switches to another program.
#include "running_tavmoor.h"
#include "support/real_input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavmoor::blackbox {
namespace {
using namespace std::chrono_literals;

// "Another program": a window of the test's own, brought to the front from
// a thread of its own. Switching waits for Tavmoor's answer, which does not
// come while Tavmoor shows a message box on losing the focus; the test waits
// a bounded time, and the thread is released when Tavmoor is ended.
class Bystander {
public:
    Bystander() : thread_([this] { run(); }) {}
    Bystander(const Bystander&) = delete;
    Bystander& operator=(const Bystander&) = delete;
    ~Bystander() {
        stop_ = true;
        thread_.join();
    }
    bool inFront(std::chrono::milliseconds timeout) const {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!inFront_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(20ms);
        }
        return inFront_;
    }

private:
    void run() {
        const HWND window = CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE | WS_BORDER, 20, 20,
                                            160, 60, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(window);
        inFront_ = GetForegroundWindow() == window;
        while (!stop_) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            std::this_thread::sleep_for(10ms);
        }
        DestroyWindow(window);
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> inFront_{false};
    std::thread thread_;
};

class RangeCheck : public testing::Test {
protected:
    // Starts Tavmoor with the given stored time, shows its window, brings it
    // to the front and puts the focus in the hour field with Tab.
    void startInHourField(const std::string& hour, const std::string& minute) {
        folder.write(L"1.txt", hour);
        folder.write(L"2.txt", minute);
        tavmoor.emplace(folder.path());
        main = tavmoor->mainWindow();
        ASSERT_NE(main, nullptr);
        this->hour = GetDlgItem(main, kHourField);
        ShowWindow(main, SW_SHOWNORMAL);
        SetForegroundWindow(main);
        pause(300ms);
        tab(); // from the check box, which has the focus first
        ASSERT_EQ(tavmoor->focus(), this->hour);
    }

    void tab() {
        PostMessageW(tavmoor->focus(), WM_KEYDOWN, VK_TAB, 1);
        pause(200ms);
    }

    // Dismisses every message box that comes up within `watch`; how many did.
    int dismissBoxes(std::chrono::milliseconds watch) {
        int boxes = 0;
        const auto until = std::chrono::steady_clock::now() + watch;
        while (std::chrono::steady_clock::now() < until) {
            if (const HWND box = tavmoor->messageBox(0ms)) {
                ++boxes;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                const auto gone = std::chrono::steady_clock::now() + 3s;
                while (IsWindow(box) && std::chrono::steady_clock::now() < gone) {
                    pause(20ms);
                }
            }
            pause(50ms);
        }
        return boxes;
    }

    TempFolder folder;
    std::optional<Bystander> bystander; // ended after Tavmoor, which may hold it up
    std::optional<RunningTavmoor> tavmoor;
    HWND main = nullptr;
    HWND hour = nullptr;
};

TEST_F(RangeCheck, WithBothFieldsOutOfRangeATabBringsOneMessageAndTheFocusBack) {
    startInHourField("25", "61");
    tab();
    ASSERT_NE(tavmoor->messageBox(5s), nullptr);

    EXPECT_EQ(dismissBoxes(2s), 1) << "one message per departure, never a chain";
    EXPECT_EQ(tavmoor->focus(), hour);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(tavmoor->running());
}

TEST_F(RangeCheck, AClickOnSaveIsSavedAndThenTheMessageComes) {
    startInHourField(hourFarFromNow(), "30");
    SendMessageW(hour, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"25"));
    const HWND save = GetDlgItem(main, kSaveButton);
    testing_input::moveCursorToCentreOf(save);
    pause(100ms);
    ASSERT_TRUE(testing_input::leftClick());

    ASSERT_NE(tavmoor->messageBox(5s), nullptr) << "leaving 25 still brings the message";
    EXPECT_EQ(folder.read(L"1.txt"), std::optional<std::string>("25")) << "saved before the message came";
    EXPECT_EQ(dismissBoxes(1500ms), 1);
    EXPECT_EQ(tavmoor->capture(), nullptr) << "no control holds the mouse";
    DWORD_PTR state = 0;
    SendMessageTimeoutW(save, BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
    EXPECT_EQ(state & BST_PUSHED, 0u) << "the button is not left pushed";
    EXPECT_EQ(tavmoor->focus(), hour);
}

TEST_F(RangeCheck, SwitchingToAnotherProgramShowsNoMessageAndComingBackChecksAgain) {
    startInHourField("25", "30");
    bystander.emplace();
    ASSERT_TRUE(bystander->inFront(5s));
    EXPECT_EQ(tavmoor->messageBox(1s), nullptr) << "no message over the other program";

    SetForegroundWindow(main);
    pause(300ms);
    ASSERT_EQ(tavmoor->focus(), hour) << "the focus comes back to the hour field";
    tab();
    EXPECT_EQ(dismissBoxes(1500ms), 1) << "leaving the field inside the window checks again";
}

// Closed with Esc (minimised: close to tray), hidden or minimised as the
// tray and the taskbar do it.
TEST_F(RangeCheck, TheWindowGoingAwayShowsNoMessage) {
    const struct {
        const char* what;
        void (*away)(HWND main, HWND hour);
    } ways[] = {
        {"Esc", [](HWND, HWND hour) { PostMessageW(hour, WM_KEYDOWN, VK_ESCAPE, 1); }},
        {"hidden", [](HWND main, HWND) { ShowWindowAsync(main, SW_HIDE); }},
        {"minimised", [](HWND main, HWND) { ShowWindowAsync(main, SW_MINIMIZE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        tavmoor.reset();
        startInHourField("25", "30");
        way.away(main, hour);
        pause(500ms);
        EXPECT_TRUE(IsIconic(main) || !IsWindowVisible(main));
        EXPECT_EQ(tavmoor->messageBox(1s), nullptr);
    }
}

} // namespace
} // namespace tavmoor::blackbox
