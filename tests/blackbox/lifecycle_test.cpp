// Tavmoor.exe from outside: it starts hidden, stays in the background, turns
// closes into hiding, and lets the session end.
#include "running_tavmoor.h"

#include <gtest/gtest.h>

namespace tavmoor::blackbox {
namespace {
using namespace std::chrono_literals;

// Members are built in declaration order, so the folder exists before Tavmoor is started in it,
// and Tavmoor is destroyed before the folder.
class Lifecycle : public testing::Test {
protected:
    TempFolder folder;
    RunningTavmoor tavmoor{folder.path()};
};

TEST_F(Lifecycle, StartsWithItsMainWindowHiddenCentredAndOfExactSize) {
    HWND main = tavmoor.mainWindow();
    ASSERT_NE(main, nullptr) << "no main window appeared";
    EXPECT_FALSE(IsWindowVisible(main));

    RECT r{};
    GetWindowRect(main, &r);
    // 197 x 181 are unscaled outer pixels, so these checks hold only at 96 DPI.
    EXPECT_EQ(r.right - r.left, 197);
    EXPECT_EQ(r.bottom - r.top, 181);
    // Centred with integer division: on a screen 1024 wide the left edge is (1024 - 197) / 2 =
    // 413.
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 197) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 181) / 2);

    const LONG style = GetWindowLongW(main, GWL_STYLE);
    // Masking with both flags and comparing to both requires the caption and the system menu
    // together.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    // No resizing frame and neither minimise nor maximise box.
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ(GetMenu(main), nullptr) << "the main window shows no menu bar";
}

TEST_F(Lifecycle, BuildsEveryControlOfTheMainWindow) {
    ASSERT_NE(tavmoor.mainWindow(), nullptr);
    for (const wchar_t* text : {L"重启", L"关机", L"：", L"保存关机时间", L"开机自动运行", L"定时关机", L"当前时间"}) {
        EXPECT_NE(tavmoor.child(text), nullptr)
            << "missing control with text " << testing::PrintToString(std::wstring(text));
    }
    // Counted by class name, as the text list above does not cover the two Edit fields.
    int edits = 0;
    for (HWND child : tavmoor.children()) {
        edits += classOf(child) == L"Edit" ? 1 : 0;
    }
    EXPECT_EQ(edits, 2);
}

TEST_F(Lifecycle, KeepsRunningAndRefusesACloseWhileHidden) {
    HWND main = tavmoor.mainWindow();
    ASSERT_NE(main, nullptr);
    // After 1.5 s idle the program must still be running.
    pause(1500ms);
    EXPECT_TRUE(tavmoor.running());

    // SendMessageW returns only once the window procedure has handled the close.
    SendMessageW(main, WM_CLOSE, 0, 0);
    pause(500ms);
    EXPECT_TRUE(tavmoor.running());
    EXPECT_TRUE(IsWindow(main));
    EXPECT_FALSE(IsWindowVisible(main)) << "a refused close changes nothing visible";
}

TEST_F(Lifecycle, AnswersTheEndOfSessionQueryAndThenLetsACloseEndIt) {
    HWND main = tavmoor.mainWindow();
    ASSERT_NE(main, nullptr);

    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG with a 10 s limit makes a hung program fail the assertion instead of
    // blocking the test; TRUE means it agrees to the session ending.
    ASSERT_TRUE(SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    pause(300ms);
    EXPECT_TRUE(tavmoor.running()) << "the query alone does not end the program";

    // The session end was cancelled elsewhere: the next close really closes.
    SendMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(tavmoor.waitForExit(10s), std::optional<DWORD>(0));
}

TEST_F(Lifecycle, ACloseOfTheShownWindowMinimisesItInsteadOfEndingTheProgram) {
    HWND main = tavmoor.mainWindow();
    ASSERT_NE(main, nullptr);
    ShowWindow(main, SW_SHOWNORMAL);
    pause(300ms);
    ASSERT_TRUE(IsWindowVisible(main));

    SendMessageW(main, WM_CLOSE, 0, 0);
    pause(500ms);
    EXPECT_TRUE(tavmoor.running());
    // Either outcome passes: minimised, or hidden to the tray.
    EXPECT_TRUE(IsIconic(main) || !IsWindowVisible(main));
}

} // namespace
} // namespace tavmoor::blackbox
