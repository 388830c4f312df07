// Tavmoor.exe lays its main window out at the scale of its monitor: at 100 %
// exactly as designed, at 150 % one and a half times as large, never
// stretched by the system. Runs in the tests' own prefix (96 DPI) and again
// in a prefix at 144 DPI (at_display_scale.sh).
#include "running_tavmoor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <string>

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

// Tavmoor started in a folder of its own, with its main window and the scale
// that window runs at.
class DisplayScale : public testing::Test {
protected:
    void SetUp() override {
        main = tavmoor.mainWindow();
        ASSERT_NE(main, nullptr);
        dpi = static_cast<int>(GetDpiForWindow(main));
        ASSERT_GE(dpi, 96);
    }

    TempFolder folder{L"tavmoor scale"};
    RunningTavmoor tavmoor{folder.path()};
    HWND main = nullptr;
    int dpi = 0;
};

TEST_F(DisplayScale, TheMainWindowIsLaidOutAtItsMonitorsScale) {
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

// The label's longest text, every field two digits, in the label's font (宋体
// with a 12-pixel character height at 100 %) is 156 pixels wide on Windows, 4
// fewer than the label. The prefix's fonts must measure the same, or the text
// is cut at both ends.
TEST_F(DisplayScale, TheClockLabelsLongestTextFitsItsLabelAsOnWindows) {
    const HWND label = tavmoor.clockLabel();
    ASSERT_NE(label, nullptr) << "no clock label";
    RECT client{};
    GetClientRect(label, &client);
    ASSERT_EQ(client.right, scaled(160, dpi));

    LOGFONTW lf{};
    lf.lfHeight = -scaled(12, dpi);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(lf.lfFaceName, L"\u5b8b\u4f53"); // 宋体
    const HFONT font = CreateFontIndirectW(&lf);
    ASSERT_NE(font, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    const std::wstring longest = L"2026\u5e7412\u670812\u65e515\u65f610\u520619\u79d2"; // 2026年12月12日15时10分19秒
    SIZE extent{};
    const BOOL measured = GetTextExtentPoint32W(dc, longest.c_str(), static_cast<int>(longest.size()), &extent);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    ASSERT_TRUE(measured);
    EXPECT_EQ(extent.cx, scaled(156, dpi)) << "宋体 does not measure as on Windows";
    EXPECT_LE(extent.cx, client.right);
}

} // namespace
} // namespace tavmoor::blackbox
