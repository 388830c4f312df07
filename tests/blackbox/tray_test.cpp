// Tavmoor.exe in the notification area, from outside: its icon is there from
// the start, the icon's callbacks show the window or open the menu, "退出"
// from the menu ends the program and takes the icon along, and an icon lost
// with the taskbar comes back when the taskbar is created again.
#include "running_tavmoor.h"
#include "support/real_input.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <functional>
#include <vector>

namespace tavmoor::blackbox {
namespace {
using namespace std::chrono_literals;

NOTIFYICONDATAW iconRecord(HWND main) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = main;
    data.uID = kTrayIconId;
    return data;
}

// Whether the notification area holds the program's icon: a modify that
// changes nothing succeeds only for an icon that is there.
bool iconShown(HWND main) {
    NOTIFYICONDATAW data = iconRecord(main);
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Presses a key, with Alt held or not, as real keyboard input, and lets the
// program take it.
void pressKey(WORD key, bool alt = false) {
    testing_input::pressKey(key, alt);
    pause(150ms);
}

class Tray : public testing::Test {
protected:
    void SetUp() override {
        main = tavmoor.mainWindow();
        ASSERT_NE(main, nullptr) << "no main window appeared";
    }
    void trayCallback(LPARAM mouseMessage) { PostMessageW(main, kTrayCallback, kTrayIconId, mouseMessage); }

    TempFolder folder;
    RunningTavmoor tavmoor{folder.path()};
    HWND main = nullptr;
};

TEST_F(Tray, TheIconIsThereFromTheStartWithTheWindowHidden) {
    EXPECT_TRUE(waitFor([&] { return iconShown(main); })) << "no tray icon";
    EXPECT_FALSE(IsWindowVisible(main));
}

TEST_F(Tray, ALeftClickShowsAndRestoresTheWindowAndAMinimiseHidesItAgain) {
    trayCallback(WM_LBUTTONUP);
    ASSERT_TRUE(waitFor([&] { return IsWindowVisible(main) != FALSE; })) << "the window was not shown";
    EXPECT_FALSE(IsIconic(main));

    PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(main); })) << "a minimise did not hide the window";
    EXPECT_TRUE(IsIconic(main));
    EXPECT_TRUE(iconShown(main)) << "the icon stays";

    trayCallback(WM_LBUTTONUP);
    ASSERT_TRUE(waitFor([&] { return IsWindowVisible(main) && !IsIconic(main); })) << "not restored";
    EXPECT_TRUE(tavmoor.running());
}

TEST_F(Tray, AltF4AndEscHideTheShownWindowToTheTray) {
    for (const bool alt : {true, false}) {
        SCOPED_TRACE(alt ? "Alt+F4" : "Esc");
        trayCallback(WM_LBUTTONUP);
        ASSERT_TRUE(waitFor([&] { return IsWindowVisible(main) && !IsIconic(main); }));
        SetForegroundWindow(main);
        pause(300ms);

        pressKey(alt ? VK_F4 : VK_ESCAPE, alt);

        EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(main); })) << "the window was not hidden";
        EXPECT_TRUE(IsIconic(main));
        EXPECT_TRUE(tavmoor.running());
        EXPECT_TRUE(iconShown(main));
    }
}

TEST_F(Tray, QuitChosenFromTheMenuByKeyboardEndsTheProgramAndLeavesNoIcon) {
    ASSERT_TRUE(waitFor([&] { return iconShown(main); }));
    trayCallback(WM_RBUTTONUP);
    HWND menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = openMenuOf(tavmoor.threadId())) != nullptr; })) << "no menu opened";
    EXPECT_FALSE(IsWindowVisible(main)) << "a right click leaves the window as it was";

    pressKey(VK_UP); // from no selection to the last item, 退出
    pressKey(VK_RETURN);

    EXPECT_EQ(tavmoor.waitForExit(10s), std::optional<DWORD>(0));
    // Wine's shell also drops the icons of windows that are gone, so here this
    // holds either way; the removal itself is checked on the toolkit's side.
    EXPECT_FALSE(iconShown(main)) << "the icon was left behind";
}

TEST_F(Tray, AnIconRemovedWithTheTaskbarComesBackWhenTheTaskbarIsCreatedAgain) {
    ASSERT_TRUE(waitFor([&] { return iconShown(main); }));
    NOTIFYICONDATAW data = iconRecord(main);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    ASSERT_FALSE(iconShown(main));

    PostMessageW(main, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);

    EXPECT_TRUE(waitFor([&] { return iconShown(main); })) << "the icon did not come back";
}

TEST_F(Tray, AMinimiseOfAnIconRemovedFromOutsideAddsItAgain) {
    ASSERT_TRUE(waitFor([&] { return iconShown(main); }));
    NOTIFYICONDATAW data = iconRecord(main);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));

    trayCallback(WM_LBUTTONUP);
    ASSERT_TRUE(waitFor([&] { return IsWindowVisible(main) != FALSE; }));
    PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);

    EXPECT_TRUE(waitFor([&] { return iconShown(main); })) << "the failed modify did not add the icon";
}

} // namespace
} // namespace tavmoor::blackbox
