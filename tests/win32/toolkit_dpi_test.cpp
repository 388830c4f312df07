// A window moved to a monitor of another scale lays itself out again: the
// client area, the controls, their fonts and the icons follow the new DPI.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "toolkit/dpi_scale.h"
#include "toolkit/geometry.h"
#include "toolkit/win32/dpi.h"

namespace tavmoor::toolkit::win32 {

using layouts::MainWindow;

namespace {

using namespace std::chrono_literals;
using layouts::mainWindow;
using testing_support::ToolkitTest;

using testing_support::placeInParent;

// Looks up `name` in the main window's layout, so it finds controls only in windows built from
// mainWindow().
HWND control(HWND window, std::string_view name) { return testing_support::controlOf(window, mainWindow(), name); }
int fontHeight(HWND window) { return testing_support::fontHeightOf(window); }

// GetIconInfo hands back its own copies of the icon's bitmaps, which are deleted here. A
// monochrome icon has no colour bitmap, so the mask gives the width; a missing icon gives 0.
int iconWidth(HWND window, WPARAM which) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// A destroyed icon makes GetIconInfo fail; on success the bitmap copies it made are deleted, so
// the probe leaks nothing.
bool iconAlive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return false;
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// Sees every icon the window is handed, and whether the icon it held until
// then was still alive at that moment.
struct IconWatch {
    WNDPROC previous = nullptr;
    int handed = 0;
    std::vector<std::string> heldDead;
};
// Global because watchIcons, a window procedure, has no other way to reach the watch; it is set
// only while that procedure is installed.
IconWatch* g_iconWatch = nullptr;

LRESULT CALLBACK watchIcons(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETICON) {
        ++g_iconWatch->handed;
        // Asked before WM_SETICON is forwarded, so this is the icon about to be replaced; the
        // question goes straight to the previous procedure.
        const auto held = reinterpret_cast<HICON>(
            CallWindowProcW(g_iconWatch->previous, window, WM_GETICON, wParam, 0));
        if (held != nullptr && !iconAlive(held)) {
            g_iconWatch->heldDead.push_back(wParam == ICON_BIG ? "big" : "small");
        }
    }
    // Every message, WM_SETICON included, still reaches the window's own procedure.
    return CallWindowProcW(g_iconWatch->previous, window, message, wParam, lParam);
}

class Dpi : public ToolkitTest {
protected:
    // What Windows does when the window reaches a monitor at `dpi`: it sends
    // the new DPI with the rectangle it suggests for the window.
    RECT moveToMonitorAt(HWND window, int dpi) {
        RECT suggested{};
        GetWindowRect(window, &suggested);
        // The suggestion keeps the window's top-left corner and gets the outer size the layout's
        // client area needs at `dpi`, worked out from the frame at the layout's DPI and at `dpi`.
        const Size frame96 = frameSize(WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, false, kLayoutDpi);
        const Size frame = frameSize(WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, false, dpi);
        const Size outer = outerSizeAt({mainWindow().width, mainWindow().height}, frame96, frame, dpi);
        suggested.right = suggested.left + outer.width;
        suggested.bottom = suggested.top + outer.height;
        // Sent, not posted, so the rectangle on this stack outlives its use; both words of wParam
        // carry the DPI, as Windows sends X and Y.
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        pumpFor(50ms);
        return suggested;
    }
};

TEST_F(Dpi, AtOneHundredAndFiftyPercentEverythingIsOneAndAHalfTimesTheLayout) {
    ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
    const HWND main = ui->windowHandle(mainWindow());
    const int songTi96 = fontHeight(control(main, MainWindow::clockLabel));
    ASSERT_EQ(songTi96, -12);

    const RECT suggested = moveToMonitorAt(main, 144);

    // The frame a window really gets at 144 DPI is the system's to draw; here
    // the window takes the rectangle the system suggested.
    RECT outer{};
    GetWindowRect(main, &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested));
    struct Expected {
        std::string_view name;
        RECT place;
    };
    // Each place is the layout's value times 1.5, rounded: the restart button's 69, 122, 56 x 20
    // become 104 (from 103.5), 183, 84 x 30.
    const Expected table[] = {
        {MainWindow::restartButton, {104, 183, 104 + 84, 183 + 30}}, // 69, 122, 56 x 20
        {MainWindow::colonLabel, {120, 18, 120 + 24, 18 + 36}},      // 80, 12, 16 x 24 in its group box
        {MainWindow::minuteField, {180, 90, 180 + 72, 90 + 30}},     // 120, 60, 48 x 20
        {MainWindow::clockGroup, {12, 8, 12 + 264, 8 + 53}},         // 8, 5, 176 x 35 (52.5)
    };
    for (const auto& expected : table) {
        const RECT place = placeInParent(control(main, expected.name));
        EXPECT_EQ(place.left, expected.place.left);
        EXPECT_EQ(place.top, expected.place.top);
        EXPECT_EQ(place.right, expected.place.right);
        // The bottom is held only to a minimum, so a height such as the group box's 52.5 passes
        // when it comes out at 53 or more.
        EXPECT_GE(place.bottom, expected.place.bottom);
    }
    EXPECT_EQ(fontHeight(control(main, MainWindow::clockLabel)), -18) << "宋体 12 px at 150 %";
    LOGFONTW gui{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    // The save button draws with the default GUI font, whose height is given at the system DPI, so
    // it is scaled from systemDpi() to 144 rather than from 96.
    EXPECT_EQ(fontHeight(control(main, MainWindow::saveButton)), MulDiv(gui.lfHeight, 144, systemDpi()));
    // Both icons are made again at the sizes the system gives for 144 DPI.
    EXPECT_EQ(iconWidth(main, ICON_SMALL), systemMetric(SM_CXSMICON, 144));
    EXPECT_EQ(iconWidth(main, ICON_BIG), systemMetric(SM_CXICON, 144));
}

TEST_F(Dpi, BackAtOneHundredPercentTheLayoutHoldsExactlyAgain) {
    ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
    const HWND main = ui->windowHandle(mainWindow());
    moveToMonitorAt(main, 192);
    // At 192 the 12-pixel font is -24, which shows the first change took effect before the move
    // back.
    EXPECT_EQ(fontHeight(control(main, MainWindow::shutdownTimeGroup)), -24);
    moveToMonitorAt(main, 96);

    RECT outer{};
    GetWindowRect(main, &outer);
    // Back at 96, the outer size and the save button's place must be exact again, with nothing
    // left over from rounding at 200 %.
    EXPECT_EQ(outer.right - outer.left, 197);
    EXPECT_EQ(outer.bottom - outer.top, 181);
    const RECT place = placeInParent(control(main, MainWindow::saveButton));
    EXPECT_EQ(place.left, 104);
    EXPECT_EQ(place.top, 94);
    EXPECT_EQ(place.right, 104 + 80);
    EXPECT_EQ(fontHeight(control(main, MainWindow::shutdownTimeGroup)), -12);
    EXPECT_EQ(fontHeight(control(main, MainWindow::saveButton)), [] {
        LOGFONTW gui{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
        return gui.lfHeight;
    }());
}

TEST_F(Dpi, CentredIsCentredAtTheSizeTheWindowHasAtItsScale) {
    ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
    const HWND main = ui->windowHandle(mainWindow());
    ui->setVisible(mainWindow(), true);
    for (const int dpi : {192, 96}) {
        SCOPED_TRACE(dpi);
        moveToMonitorAt(main, dpi);
        // Moving the window to 5, 5 first makes the centring move it; a window that was already
        // centred would pass without this step.
        SetWindowPos(main, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

        ui->setPositionState(mainWindow(), PositionState::centred);

        RECT r{};
        GetWindowRect(main, &r);
        // Centred means half of what the primary screen's width leaves after the window's width as
        // it now is.
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
        EXPECT_EQ(r.right - r.left > mainWindow().width, dpi > 96) << "the window has its size at the scale";
    }
}

TEST_F(Dpi, TheWindowNeverHoldsADestroyedIconWhileItsIconsAreReplaced) {
    ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
    const HWND main = ui->windowHandle(mainWindow());
    IconWatch watch;
    g_iconWatch = &watch;
    // SetWindowLongPtrW returns the procedure it replaces, which watchIcons forwards to.
    watch.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchIcons)));
    ASSERT_NE(watch.previous, nullptr);

    moveToMonitorAt(main, 144);
    moveToMonitorAt(main, 96);

    // The old procedure goes back before `watch`, which lives on this stack, goes out of scope.
    SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch.previous));
    g_iconWatch = nullptr;
    EXPECT_EQ(watch.handed, 4) << "a big and a small icon at each change";
    EXPECT_TRUE(watch.heldDead.empty()) << "held a destroyed icon when handed a new one: " << watch.heldDead.size();
    for (const WPARAM which : {ICON_BIG, ICON_SMALL}) {
        EXPECT_TRUE(iconAlive(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, which, 0)))) << which;
    }
}

} // namespace
} // namespace tavmoor::toolkit::win32
