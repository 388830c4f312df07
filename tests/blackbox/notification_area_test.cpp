// Tavmoor.exe in the notification area, from outside: its icon is there from
// the start, the icon's callbacks show the window or open the menu, "退出"
// from the menu deletes the icon and ends the program, and an icon lost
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

// Stands in for the shell's tray window while it lives. Shell_NotifyIconW
// hands each request to the first top-level window of class Shell_TrayWnd,
// as WM_COPYDATA with the request (NIM_ADD, NIM_DELETE, ...) in dwData and
// the icon's window in wParam; a topmost window made after the shell's comes
// first. Unlike the shell it forgets nothing by itself (Wine's tray drops the
// icons of windows that are gone), so what it saw is what the program asked.
class ShellTrayStandIn {
public:
    struct Request {
        DWORD command;
        HWND owner;
        bool ownerAlive; // whether the icon's window still existed then
    };

    ShellTrayStandIn() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"Shell_TrayWnd";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0, 1, 1,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ShellTrayStandIn(const ShellTrayStandIn&) = delete;
    ShellTrayStandIn& operator=(const ShellTrayStandIn&) = delete;
    ~ShellTrayStandIn() {
        DestroyWindow(window_);
        UnregisterClassW(L"Shell_TrayWnd", GetModuleHandleW(nullptr));
    }

    // Whether this window is the one the shell's requests go to.
    bool inPlace() const {
        return window_ != nullptr && FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr) == window_;
    }
    const std::vector<Request>& requests() const { return requests_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ShellTrayStandIn*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COPYDATA && self != nullptr) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto owner = reinterpret_cast<HWND>(wParam);
            self->requests_.push_back({static_cast<DWORD>(data->dwData), owner, IsWindow(owner) != FALSE});
            return TRUE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    std::vector<Request> requests_;
};

// The stand-in comes before the program, so it sees every request.
class TrayRequests : public testing::Test {
protected:
    ShellTrayStandIn shell;
    TempFolder folder;
    RunningTavmoor tavmoor{folder.path()};
};

TEST_F(TrayRequests, QuitChosenFromTheMenuByKeyboardDeletesTheIconThenEndsTheProgram) {
    ASSERT_TRUE(shell.inPlace()) << "the shell's tray window comes first";
    const HWND main = tavmoor.mainWindow();
    ASSERT_NE(main, nullptr) << "no main window appeared";
    ASSERT_TRUE(waitFor([&] { return !shell.requests().empty(); })) << "no tray icon was added";
    EXPECT_EQ(shell.requests().front().command, DWORD{NIM_ADD});
    EXPECT_EQ(shell.requests().front().owner, main);

    PostMessageW(main, kTrayCallback, kTrayIconId, WM_RBUTTONUP);
    ASSERT_TRUE(waitFor([&] { return openMenuOf(tavmoor.threadId()) != nullptr; })) << "no menu opened";
    pressKey(VK_UP); // from no selection to the last item, 退出
    pressKey(VK_RETURN);

    ASSERT_EQ(tavmoor.waitForExit(10s), std::optional<DWORD>(0));
    const auto& last = shell.requests().back();
    EXPECT_EQ(last.command, DWORD{NIM_DELETE}) << "the program's last tray request was not a delete";
    EXPECT_EQ(last.owner, main);
    EXPECT_TRUE(last.ownerAlive) << "the delete came after the window was gone";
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
