// Tavmoor.exe's clock on a fake wall clock (libfaketime): the label at
// midnight and the New Year, and the reminder half a minute before an
// on-the-hour time. Run in a Wine prefix of its own (power_off_rounds.sh):
// past the set time the program asks for a forced power-off, which ends
// every process of its prefix.
#include "../running_tavmoor.h"
#include "reminder_window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tavmoor::blackbox {
namespace {
using namespace std::chrono_literals;

class FakeClock : public testing::Test {
protected:
    // `date`: the fake clock's start (FAKETIME, from the script), as the
    // label's date shows it.
    void start(const std::wstring& date) {
        tavmoor.emplace(folder.path());
        main = tavmoor->mainWindow();
        ASSERT_NE(main, nullptr);
        label = tavmoor->clockLabel();
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(textOf(label).rfind(date, 0), 0u)
            << "not started on the fake clock the script gives: " << testing::PrintToString(textOf(label));
    }

    TempFolder folder;
    std::optional<RunningTavmoor> tavmoor;
    HWND main = nullptr;
    HWND label = nullptr;
};

TEST_F(FakeClock, TheLabelShowsMidnightAsTheDateAloneAndRunsIntoTheNewYear) {
    // Started at 23:59:59 at a quarter of real speed: every second of the
    // fake clock lasts four ticks.
    start(L"2026年12月31日");
    std::vector<std::wstring> seen;
    const auto until = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < until && (seen.empty() || seen.back() != L"2027年1月1日0时0分1秒")) {
        const std::wstring text = textOf(label);
        if (seen.empty() || seen.back() != text) {
            seen.push_back(text);
        }
        pause(100ms);
    }
    const std::set<std::wstring> distinct(seen.begin(), seen.end());
    EXPECT_TRUE(distinct.contains(L"2026年12月31日23时59分59秒")) << testing::PrintToString(seen);
    EXPECT_TRUE(distinct.contains(L"2027年1月1日")) << testing::PrintToString(seen);
    EXPECT_TRUE(distinct.contains(L"2027年1月1日0时0分1秒")) << testing::PrintToString(seen);
}

// Set for 22:00: minute 0 wraps to 21:59, so the reminder opens at 21:59:30
// (or within the second after: the tick falls somewhere in each second).
TEST_F(FakeClock, TheReminderOpensHalfAMinuteBeforeAnOnTheHourTime) {
    folder.write(L"1.txt", "22");
    folder.write(L"2.txt", "0");
    // Started at 21:59:20.
    start(L"2026年12月12日21时59分2");

    std::wstring before;
    std::wstring atOpening;
    HWND reminder = nullptr;
    const auto until = std::chrono::steady_clock::now() + 15s;
    while (reminder == nullptr && std::chrono::steady_clock::now() < until) {
        const std::wstring text = textOf(label);
        reminder = reminderOf(main);
        if (reminder != nullptr) {
            atOpening = text;
        } else {
            before = text;
            pause(50ms);
        }
    }
    ASSERT_NE(reminder, nullptr) << "no reminder; the label last read " << testing::PrintToString(before);
    EXPECT_TRUE(atOpening == L"2026年12月12日21时59分30秒" || atOpening == L"2026年12月12日21时59分31秒")
        << testing::PrintToString(atOpening);
    EXPECT_TRUE(before == L"2026年12月12日21时59分29秒" || before == L"2026年12月12日21时59分30秒")
        << "closed until then: " << testing::PrintToString(before);
    EXPECT_FALSE(IsWindowEnabled(main)) << "modal over the main window";
    EXPECT_EQ(textOf(GetDlgItem(reminder, kCountLabel)), L"28");
    const LONG_PTR exStyle = GetWindowLongPtrW(reminder, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_TRUE(GetWindow(reminder, GW_OWNER) != nullptr || (exStyle & WS_EX_TOOLWINDOW)) << "no taskbar button";

    // Closed with its close box: the program goes on, and the reminder does
    // not open again for the same set time.
    SendMessageW(reminder, WM_CLOSE, 0, 0);
    pause(2500ms);
    EXPECT_TRUE(tavmoor->running());
    EXPECT_EQ(reminderOf(main), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main));
    // Ended well before 22:00, when it would ask for power-off.
}

} // namespace
} // namespace tavmoor::blackbox
