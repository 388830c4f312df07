// The tray on real windows: the main window's visibility as the tray, the
// tray menu and the close commands move it, the icon handles replaced at
// every minimise, and the pop-up menu built from the layout.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "shell/program_state.h"
#include "shell/session_end.h"
#include "shell/tray_handlers.h"
#include "toolkit/tray/win32/window_tray.h"
#include "toolkit/win32/dpi.h"

#include <gmock/gmock.h>

#include <shellapi.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using layouts::MainWindow;
using layouts::mainWindow;
using testing_support::ToolkitTest;

constexpr UINT kTrayCallback = WM_APP + 100;
constexpr int kShowHide = 20001;
constexpr int kAutostart = 20003;

struct Seen {
    bool visible;
    bool minimised;
    friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << (s.visible ? "visible" : "hidden") << ", " << (s.minimised ? "minimised" : "normal");
}

// The main window with the program's tray and close handlers, loaded hidden
// with its icon up, as at start.
class Tray : public ToolkitTest {
protected:
    void SetUp() override {
        shell::bindTray(*ui);
        ui->onCloseQuery(mainWindow(), [this] { return shell::mainWindowCloseQuery(*ui, state); });
        ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
        main = ui->windowHandle(mainWindow());
        ui->setTrayIcon(mainWindow(), ui->icon(mainWindow()), "Tavmoor");
        ASSERT_NE(ui->trayIcon(mainWindow()), nullptr);
    }

    void post(UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageW(main, message, wParam, lParam);
        pumpFor(150ms);
    }
    void trayClick(LPARAM mouseMessage) { post(kTrayCallback, 100, mouseMessage); }
    void choose(int commandId) { post(WM_COMMAND, commandId, 0); }
    void command(WPARAM systemCommand) { post(WM_SYSCOMMAND, systemCommand, 0); }

    Seen seen() const { return {IsWindowVisible(main) != FALSE, IsIconic(main) != FALSE}; }
    bool active() const { return GetActiveWindow() == main; }

    shell::ProgramState state;
    HWND main = nullptr;
};

TEST_F(Tray, EveryTransitionOfTheMainWindowsVisibility) {
    constexpr Seen hiddenNormal{false, false}, hiddenMinimised{false, true};
    constexpr Seen visibleNormal{true, false}, visibleMinimised{true, true};
    ASSERT_EQ(seen(), hiddenNormal) << "start";

    trayClick(WM_LBUTTONUP);
    EXPECT_EQ(seen(), visibleNormal) << "hidden, normal + left click";
    EXPECT_TRUE(active());

    trayClick(WM_LBUTTONDBLCLK);
    EXPECT_EQ(seen(), visibleNormal) << "visible, normal + double-click";
    EXPECT_TRUE(active());

    HICON before = ui->trayIcon(mainWindow());
    command(SC_MINIMIZE);
    EXPECT_EQ(seen(), hiddenMinimised) << "visible, normal + minimise";
    EXPECT_NE(ui->trayIcon(mainWindow()), before) << "the icon is set again";
    EXPECT_NE(ui->trayIcon(mainWindow()), nullptr);

    trayClick(WM_LBUTTONUP);
    EXPECT_EQ(seen(), visibleNormal) << "hidden, minimised + left click";
    EXPECT_TRUE(active());

    command(SC_CLOSE); // the close box and Alt+F4
    EXPECT_EQ(seen(), hiddenMinimised) << "visible, normal + close";
    EXPECT_TRUE(ui->isLoaded(mainWindow()));

    choose(kShowHide);
    EXPECT_EQ(seen(), visibleMinimised) << "hidden, minimised + show/hide";

    ShowWindow(main, SW_RESTORE); // the user restores it from its taskbar button
    pumpFor(150ms);
    EXPECT_EQ(seen(), visibleNormal) << "visible, minimised + restored";

    choose(kShowHide);
    EXPECT_EQ(seen(), hiddenNormal) << "visible, normal + show/hide";

    choose(kShowHide);
    EXPECT_EQ(seen(), visibleNormal) << "hidden, normal + show/hide";
    EXPECT_EQ(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "left not always on top";

    pressKey(main, VK_ESCAPE);
    pumpFor(150ms);
    EXPECT_EQ(seen(), hiddenMinimised) << "visible, normal + Esc";

    choose(kShowHide);
    ASSERT_EQ(seen(), visibleMinimised);
    choose(kShowHide);
    EXPECT_EQ(seen(), hiddenMinimised) << "visible, minimised + show/hide: state kept";
}

TEST_F(Tray, MouseMovesAndPressesRaiseNoTrayEvent) {
    for (const LPARAM mouse : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
        trayClick(mouse);
    }
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(FindWindowW(L"#32768", nullptr) != nullptr && IsWindowVisible(FindWindowW(L"#32768", nullptr)), false);
}

TEST_F(Tray, IconHandlesReplacedAtEveryMinimiseAreDestroyed) {
    ICONINFO info{};
    std::vector<HICON> replaced;
    for (int cycle = 0; cycle < 40; ++cycle) {
        trayClick(WM_LBUTTONUP);
        ASSERT_TRUE(IsWindowVisible(main)) << cycle;
        const HICON old = ui->trayIcon(mainWindow());
        ui->setPositionState(mainWindow(), PositionState::minimised);
        ASSERT_FALSE(IsWindowVisible(main)) << cycle;
        ASSERT_NE(ui->trayIcon(mainWindow()), old) << cycle;
        replaced.push_back(old);
    }
    for (HICON old : replaced) {
        EXPECT_FALSE(GetIconInfo(old, &info)) << "an old handle is still alive";
    }
    const HICON last = ui->trayIcon(mainWindow());
    ASSERT_TRUE(GetIconInfo(last, &info));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(info.fIcon, TRUE);

    ui->destroyWindow(mainWindow());
    ASSERT_TRUE(pumpUntil([&] { return !ui->isLoaded(mainWindow()); }));
    EXPECT_FALSE(GetIconInfo(last, &info)) << "the destroyed window's icon handle is gone too";
}

TEST_F(Tray, TheTrayIconIsThe16PixelImage) {
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(ui->trayIcon(mainWindow()), &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 16);
    EXPECT_EQ(bitmap.bmHeight, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(Tray, UnusableBytesRemoveTheIconAndDestroyItsHandle) {
    const HICON shown = ui->trayIcon(mainWindow());
    // A header that announces no image.
    const IcoSource garbage = [] { return IcoFile{0, 0, 1, 0, 0, 0}; };
    ui->setTrayIcon(mainWindow(), garbage, "Tavmoor");
    EXPECT_EQ(ui->trayIcon(mainWindow()), nullptr);
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(shown, &info));
}

// Whether the notification area holds the window's icon: a modify that
// changes nothing succeeds only for an icon that is there.
bool iconShown(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = window;
    data.uID = 100;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST_F(Tray, EmptyBytesRemoveTheIconFromTheNotificationArea) {
    ASSERT_TRUE(iconShown(main));
    ui->setTrayIcon(mainWindow(), {}, "");
    EXPECT_FALSE(iconShown(main));
    EXPECT_TRUE(IsWindow(main));
}

TEST_F(Tray, ARefusedAddIsTriedAgainLater) {
    ui->setTrayIcon(mainWindow(), {}, "");
    // An icon of the same window and identifier already there makes the shell refuse the add.
    NOTIFYICONDATAW stale{};
    stale.cbSize = NOTIFYICONDATAW_V1_SIZE;
    stale.hWnd = main;
    stale.uID = 100;
    stale.uFlags = NIF_ICON;
    stale.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &stale));
    ui->setTrayIcon(mainWindow(), ui->icon(mainWindow()), "Tavmoor");
    ASSERT_FALSE(Shell_NotifyIconW(NIM_ADD, &stale)) << "the shell takes a second add after all";
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &stale));
    ASSERT_FALSE(iconShown(main));

    EXPECT_TRUE(pumpUntil([&] { return iconShown(main); }, 8s)) << "the refused icon was not added again";
}

TEST_F(Tray, TaskbarCreatedAddsTheIconAgain) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = main;
    data.uID = 100;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    SendMessageW(main, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(iconShown(main));
    const HICON shown = ui->trayIcon(mainWindow());
    SendMessageW(main, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(iconShown(main)) << "with the icon still there";
    EXPECT_EQ(ui->trayIcon(mainWindow()), shown) << "the same handle";
}

int iconSide(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The notification area is on the taskbar's monitor, not necessarily the
// window's: the window moved to a 150 % screen leaves the tray icon at the
// size of the taskbar's (the prefix's one monitor, at 100 %).
TEST_F(Tray, TheTrayIconKeepsTheTaskbarsSizeWhenTheWindowChangesScale) {
    const HICON before = ui->trayIcon(mainWindow());
    ASSERT_EQ(dpiOfNotificationArea(), 96) << "the test needs the taskbar's monitor at 100 %";
    ASSERT_EQ(iconSide(before), 16);
    ASSERT_GT(systemMetric(SM_CXSMICON, 144), 16) << "no larger small-icon size at 150 % on this system";
    RECT place{};
    GetWindowRect(main, &place);

    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&place));

    EXPECT_EQ(iconSide(ui->trayIcon(mainWindow())), 16) << "the icon took the window's scale";
    EXPECT_EQ(ui->trayIcon(mainWindow()), before) << "an icon of the same size was made again";
    EXPECT_TRUE(iconShown(main));
}

TEST(NotificationArea, IsOnTheTaskbarsMonitorOrElseOnThePrimary) {
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(notificationAreaMonitor(nullptr), primary) << "no taskbar";
    const HWND window = CreateWindowExW(0, L"STATIC", L"taskbar stand-in", WS_POPUP, 10, 10, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(notificationAreaMonitor(window), MonitorFromWindow(window, MONITOR_DEFAULTTONULL));
    DestroyWindow(window);
}

// A window of its own with a tray icon on a stand-in system: the scale of
// the notification area's monitor, and whether the process runs elevated,
// are the test's to choose; the messages let through are recorded.
class StandInTray : public testing::Test {
protected:
    void SetUp() override {
        window = CreateWindowExW(0, L"STATIC", L"tray test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { DestroyWindow(window); }

    TraySystem system() {
        return {[this] { return elevated; },
                [this](HWND to, UINT message) {
                    letThrough.push_back({to, message});
                },
                [this] { return areaDpi; }};
    }

    HWND window = nullptr;
    bool elevated = false;
    int areaDpi = 96;
    std::vector<std::pair<HWND, UINT>> letThrough;
};

TEST_F(StandInTray, AChangeOfTheNotificationAreasScaleMakesTheIconAgainAtTheNewSize) {
    const int side144 = systemMetric(SM_CXSMICON, 144);
    ASSERT_GT(side144, 16) << "no larger small-icon size at 150 % on this system";
    WindowTray tray(window, system());
    tray.set(layouts::programIcon, "Tavmoor");
    const HICON at96 = tray.handle();
    ASSERT_EQ(iconSide(at96), 16);

    areaDpi = 144;
    tray.scaleChanged();
    const HICON at144 = tray.handle();
    EXPECT_EQ(iconSide(at144), side144) << "the icon kept the size of the old scale";
    EXPECT_TRUE(iconShown(window));
    EXPECT_EQ(iconSide(at96), 0) << "the icon of the old scale was not destroyed";

    // A change of settings that leaves the small-icon size as it was makes nothing anew.
    tray.handleMessage(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
    tray.handleMessage(WM_DISPLAYCHANGE, 32);
    EXPECT_EQ(tray.handle(), at144);

    // The taskbar's monitor back at 100 %, seen through a change of the display.
    areaDpi = 96;
    tray.handleMessage(WM_DISPLAYCHANGE, 32);
    EXPECT_EQ(iconSide(tray.handle()), 16);
    EXPECT_TRUE(iconShown(window));
    tray.clear();
}

// The taskbar comes back (Explorer restarted, or the display changed under
// it) on a monitor of another scale: the icon added again is made at the
// notification area's size then, and the old one is destroyed.
TEST_F(StandInTray, TheIconAddedAgainForANewTaskbarIsMadeAtItsSize) {
    const int side144 = systemMetric(SM_CXSMICON, 144);
    ASSERT_GT(side144, 16) << "no larger small-icon size at 150 % on this system";
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    WindowTray tray(window, system());
    tray.set(layouts::programIcon, "Tavmoor");
    const HICON at96 = tray.handle();
    ASSERT_EQ(iconSide(at96), 16);

    // Gone with the old taskbar; the new one is at 150 %.
    NOTIFYICONDATAW gone{};
    gone.cbSize = NOTIFYICONDATAW_V1_SIZE;
    gone.hWnd = window;
    gone.uID = 100;
    Shell_NotifyIconW(NIM_DELETE, &gone);
    areaDpi = 144;
    EXPECT_TRUE(tray.handleMessage(taskbarCreated, 0));

    EXPECT_EQ(iconSide(tray.handle()), side144) << "the icon kept the size it had before the taskbar went";
    EXPECT_TRUE(iconShown(window));
    EXPECT_EQ(iconSide(at96), 0) << "the icon of the old size was not destroyed";
    tray.clear();
}

// An elevated process hears nothing from lower integrity levels unless the
// window lets it through: Explorer's TaskbarCreated, and the tray callback
// a second start posts. Exactly those, and only when elevated.
using TrayElevated = StandInTray;
TEST_F(TrayElevated, TheShellsBroadcastAndTheTrayCallbackOfASecondStartGetThrough) {
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    ASSERT_NE(taskbarCreated, 0u);
    {
        const WindowTray tray(window, system());
        EXPECT_THAT(letThrough, testing::IsEmpty()) << "not elevated";
    }
    elevated = true;
    const WindowTray tray(window, system());
    EXPECT_THAT(letThrough,
                testing::UnorderedElementsAre(std::pair{window, taskbarCreated}, std::pair{window, kTrayCallback}))
        << "elevated";
}

// Sees each message's return on this thread: the icon right after the
// window's WM_DESTROY was handled.
std::optional<bool>* g_shownAfterDestroy = nullptr;
HWND g_destroyed = nullptr;

LRESULT CALLBACK afterMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_DESTROY && message->hwnd == g_destroyed && g_shownAfterDestroy) {
        *g_shownAfterDestroy = iconShown(message->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Tray, TheToolkitRemovesTheIconWhenTheWindowIsDestroyedAfterItsDestroyedEvent) {
    std::optional<bool> shownInDestroyed;
    std::optional<bool> shownAfterDestroy;
    ui->onDestroyed(mainWindow(), [&] { shownInDestroyed = iconShown(main); });
    g_shownAfterDestroy = &shownAfterDestroy;
    g_destroyed = main;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, afterMessage, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);

    ui->destroyWindow(mainWindow());
    pumpUntil([&] { return !ui->isLoaded(mainWindow()); });
    UnhookWindowsHookEx(hook);
    g_shownAfterDestroy = nullptr;

    EXPECT_EQ(shownInDestroyed, std::optional<bool>(true));
    EXPECT_EQ(shownAfterDestroy, std::optional<bool>(false)) << "the icon outlived its window";
}

// What the test sees of the open menu, from a timer that runs inside the menu's loop.
struct OpenMenu {
    bool seen = false;
    std::vector<UINT> ids;
    bool autostartChecked = false;
    bool showHideChecked = true;
    RECT place{};
};
OpenMenu* g_openMenu = nullptr; // the timer procedure's only way to the test's state

void CALLBACK inspectMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND window = FindWindowW(L"#32768", nullptr);
    if (window == nullptr || !IsWindowVisible(window) || g_openMenu == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    g_openMenu->seen = true;
    GetWindowRect(window, &g_openMenu->place);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        g_openMenu->ids.push_back(GetMenuItemID(menu, i));
    }
    g_openMenu->autostartChecked = (GetMenuState(menu, kAutostart, MF_BYCOMMAND) & MF_CHECKED) != 0;
    g_openMenu->showHideChecked = (GetMenuState(menu, kShowHide, MF_BYCOMMAND) & MF_CHECKED) != 0;
    // Choose "显示/隐藏窗口" with the keyboard: the first item, then Return.
    PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(Tray, ARightClickOpensTheMenuBuiltAfreshAndTheChoiceArrivesAfterItClosed) {
    ui->setMenuChecked(mainWindow(), MainWindow::autostartItem, true);
    std::vector<std::string> order;
    bool menuOpenAtSelection = true;
    ui->onMenuSelected(mainWindow(), MainWindow::showHideItem, [&] {
        order.push_back("selected");
        const HWND menu = FindWindowW(L"#32768", nullptr);
        menuOpenAtSelection = menu != nullptr && IsWindowVisible(menu);
    });
    const TrayHandler tray = [&](TrayEvent event) {
        order.push_back("tray " + std::to_string(static_cast<int>(event)));
        shell::mainWindowTrayEvent(*ui, event);
        order.push_back("menu closed");
    };
    ui->onTrayEvent(mainWindow(), tray);
    OpenMenu open;
    g_openMenu = &open;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, inspectMenu);
    SetCursorPos(500, 400);

    trayClick(WM_RBUTTONUP);
    pumpUntil([&] { return !order.empty() && order.back() == "selected"; }, 5s);
    KillTimer(nullptr, timer);
    g_openMenu = nullptr;

    ASSERT_TRUE(open.seen) << "no menu window (#32768) appeared";
    EXPECT_EQ(open.ids, (std::vector<UINT>{20001, 0, 20003, 0, 20005}));
    EXPECT_EQ(open.place.right, 495) << "right edge 5 pixels left of the cursor";
    EXPECT_EQ(open.place.top, 395) << "top 5 pixels above the cursor";
    EXPECT_TRUE(open.autostartChecked);
    EXPECT_FALSE(open.showHideChecked);
    EXPECT_EQ(order, (std::vector<std::string>{"tray 3", "menu closed", "selected"}));
    EXPECT_FALSE(menuOpenAtSelection);
}

TEST_F(Tray, TheContextMenuKeyOpensTheMenuToo) {
    OpenMenu open;
    g_openMenu = &open;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, inspectMenu);
    trayClick(WM_CONTEXTMENU);
    pumpFor(300ms);
    KillTimer(nullptr, timer);
    g_openMenu = nullptr;
    EXPECT_TRUE(open.seen);
    EXPECT_FALSE(open.autostartChecked);
}

// A menu whose captions say something else than its names: the program
// finds its items by name, so a caption translated or reworded reaches the
// same handler and the same check mark.
constexpr std::array kRenamedMenu{
    MenuItemLayout{.name = "menu", .caption = "Menu", .level = 0, .visible = false},
    MenuItemLayout{.name = "first", .caption = "second", .level = 1},
    MenuItemLayout{.name = "second", .caption = "first", .level = 1},
};
const WindowLayout kRenamed{.title = "renamed", .width = 150, .height = 100, .visible = false, .menu = kRenamedMenu};

TEST_F(ToolkitTest, AMenuItemIsFoundByItsNameWhateverItsCaption) {
    std::vector<std::string> selected;
    ui->onMenuSelected(kRenamed, "first", [&] { selected.push_back("first"); });
    ui->onMenuSelected(kRenamed, "second", [&] { selected.push_back("second"); });
    ASSERT_TRUE(ui->loadWindow(kRenamed, nullptr, false));
    const HWND window = ui->windowHandle(kRenamed);
    ASSERT_NE(window, nullptr);

    PostMessageW(window, WM_COMMAND, 20001, 0); // the item named "first", whose caption is "second"
    ASSERT_TRUE(pumpUntil([&] { return !selected.empty(); }, 2s)) << "no handler ran";
    EXPECT_EQ(selected, (std::vector<std::string>{"first"}));

    ui->setMenuChecked(kRenamed, "second", true);
    EXPECT_TRUE(ui->menuChecked(kRenamed, "second"));
    EXPECT_FALSE(ui->menuChecked(kRenamed, "first"));
    ui->setMenuChecked(kRenamed, "Menu", true); // a caption names nothing
    EXPECT_FALSE(ui->menuChecked(kRenamed, "Menu"));
}

} // namespace
} // namespace tavmoor::toolkit::win32
