// Tavmoor.exe's reminder window on a fake wall clock started at 21:59:20
// (power_off_rounds.sh), with 22:00 set: it opens at 21:59:30. Cancelling
// ends the program with nothing asked, also past the set minute; Esc closes
// the reminder and the program runs on; 退出 from the tray menu ends the
// program at once, reminder and all. A power request would end this test
// process too, and the script would miss its result.
#include "../../support/real_input.h"
#include "../running_tavmoor.h"
#include "reminder_window.h"

#include <gtest/gtest.h>

namespace tavmoor::blackbox {
namespace {
using namespace std::chrono_literals;

class ReminderWindow : public testing::Test {
protected:
    void SetUp() override {
        folder.write(L"1.txt", "22");
        folder.write(L"2.txt", "0");
        started = std::chrono::steady_clock::now();
        tavmoor.emplace(folder.path());
        main = tavmoor->mainWindow();
        ASSERT_NE(main, nullptr);
        reminder = waitForReminder(main, 20s);
        ASSERT_NE(reminder, nullptr) << "no reminder by 21:59:40";
    }

    HWND focusOf(HWND window) {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
        return info.hwndFocus != nullptr ? info.hwndFocus : window;
    }

    TempFolder folder;
    std::optional<RunningTavmoor> tavmoor;
    HWND main = nullptr;
    HWND reminder = nullptr;
    std::chrono::steady_clock::time_point started;
};

TEST_F(ReminderWindow, CancelEndsTheProgramAndNothingIsAskedPastTheSetMinute) {
    pause(1500ms);
    PostMessageW(GetDlgItem(reminder, kCancelButton), BM_CLICK, 0, 0);
    EXPECT_EQ(tavmoor->waitForExit(10s), std::optional<DWORD>(0));
    // Until past 22:00:00 on the program's clock, which started at 21:59:20
    // with the program: this process is still here, so nothing asked for
    // power-off.
    while (std::chrono::steady_clock::now() < started + 44s) {
        pause(200ms);
    }
    SUCCEED() << "still running at 22:00:02";
}

TEST_F(ReminderWindow, EscClosesItAndTheProgramRunsOn) {
    EXPECT_FALSE(IsWindowEnabled(main));
    PostMessageW(focusOf(reminder), WM_KEYDOWN, VK_ESCAPE, 1);
    pause(1500ms);
    // Gone: no window of the program has its title any more (its handle may
    // already serve another window).
    EXPECT_EQ(reminderOf(main), nullptr);
    EXPECT_TRUE(tavmoor->running());
    EXPECT_TRUE(IsWindowEnabled(main)) << "enabled again once the reminder is gone";
    // Ended well before 22:00, when the clock would ask for power-off.
}

// The tray icon still opens its menu while the reminder has the main window
// disabled, and 退出 chosen there ends the program at once.
TEST_F(ReminderWindow, QuitFromTheTrayMenuEndsTheProgramAtOnce) {
    PostMessageW(main, kTrayCallback, kTrayIconId, WM_RBUTTONUP);
    ASSERT_TRUE(waitFor([&] { return openMenuOf(tavmoor->threadId()) != nullptr; }))
        << "no tray menu while the reminder is open";
    testing_input::pressKey(VK_UP); // from no selection to the last item, 退出
    pause(150ms);
    testing_input::pressKey(VK_RETURN);
    EXPECT_EQ(tavmoor->waitForExit(10s), std::optional<DWORD>(0));
}

} // namespace
} // namespace tavmoor::blackbox
