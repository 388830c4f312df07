// Tavmoor.exe lays its main window out at the scale of its monitor: at 100 %
// exactly as designed, at 150 % one and a half times as large, never
// stretched by the system. Runs in the tests' own prefix (96 DPI) and again
// in a prefix at 144 DPI (at_display_scale.sh).
#include "running_tavmoor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavmoor::blackbox {
namespace {

constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

int scaled(int length, int dpi) { return MulDiv(length, dpi, 96); }

SIZE frameAt(int dpi) {
    RECT r{};
    AdjustWindowRectExForDpi(&r, kWindowStyle, FALSE, 0, static_cast<UINT>(dpi));
    return {r.right - r.left, r.bottom - r.top};
}

RECT placeInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(DisplayScale, TheMainWindowIsLaidOutAtItsMonitorsScale) {
    TempFolder folder(L"tavmoor scale");
    RunningTavmoor tavmoor(folder.path());
    const HWND main = tavmoor.mainWindow();
    ASSERT_NE(main, nullptr);
    const int dpi = static_cast<int>(GetDpiForWindow(main));
    ASSERT_GE(dpi, 96);
    if (const char* expected = std::getenv("TAVMOOR_EXPECT_DPI")) {
        ASSERT_EQ(dpi, std::atoi(expected)) << "the prefix is not at the scale this run is for";
    }

    const SIZE frame96 = frameAt(96);
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, scaled(197 - frame96.cx, dpi));
    EXPECT_EQ(client.bottom, scaled(181 - frame96.cy, dpi));

    RECT outer{};
    GetWindowRect(main, &outer);
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2) << "still centred";
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);

    const RECT restart = placeInParent(tavmoor.child(L"\u91cd\u542f")); // 69, 122, 56 x 20
    EXPECT_EQ(restart.left, scaled(69, dpi));
    EXPECT_EQ(restart.top, scaled(122, dpi));
    EXPECT_EQ(restart.right - restart.left, scaled(56, dpi));
    EXPECT_EQ(restart.bottom - restart.top, scaled(20, dpi));
    const RECT group = placeInParent(tavmoor.child(L"\u5b9a\u65f6\u5173\u673a")); // 8, 46, 176 x 40
    EXPECT_EQ(group.left, scaled(8, dpi));
    EXPECT_EQ(group.right - group.left, scaled(176, dpi));
    EXPECT_EQ(group.bottom - group.top, scaled(40, dpi));
}

} // namespace
} // namespace tavmoor::blackbox
