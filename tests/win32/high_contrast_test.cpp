// High-contrast themes on real windows: with a theme on, the main window's
// labels, fields, frames and backgrounds take the theme's system colours
// instead of the layout's; a theme switched on or off while the window shows
// repaints it at once; with none on, the layout's colours stay. Wine cannot
// switch high contrast on (SPI_SETHIGHCONTRAST fails there), so the tests
// decide it through the toolkit's override.
#include "pixels.h"
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "toolkit/skin/win32/colours.h"
#include "toolkit/skin/win32/control_skin.h"

#include <array>
#include <optional>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using layouts::MainWindow;
using layouts::mainWindow;
using testing_support::clientPixel;
using testing_support::leftFramePixel;

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kLavender = RGB(198, 197, 215);

bool showsColour(HWND window, COLORREF colour) {
    RECT area{};
    GetClientRect(window, &area);
    const HDC dc = GetDC(window);
    bool found = false;
    for (int y = 0; y < area.bottom && !found; ++y) {
        for (int x = 0; x < area.right && !found; ++x) {
            found = GetPixel(dc, x, y) == colour;
        }
    }
    ReleaseDC(window, dc);
    return found;
}

// Puts the system colours a theme sets, and puts the old ones back.
class SystemColours {
public:
    SystemColours(std::initializer_list<std::pair<int, COLORREF>> colours) {
        for (const auto& [index, colour] : colours) {
            indices_.push_back(index);
            old_.push_back(GetSysColor(index));
            new_.push_back(colour);
        }
        applied_ = SetSysColors(static_cast<int>(indices_.size()), indices_.data(), new_.data()) != FALSE;
    }
    SystemColours(const SystemColours&) = delete;
    SystemColours& operator=(const SystemColours&) = delete;
    ~SystemColours() { SetSysColors(static_cast<int>(indices_.size()), indices_.data(), old_.data()); }
    bool applied() const { return applied_; }

private:
    std::vector<int> indices_;
    std::vector<COLORREF> old_;
    std::vector<COLORREF> new_;
    bool applied_ = false;
};

class HighContrast : public testing_support::ToolkitTest {
protected:
    void TearDown() override {
        overrideHighContrast(std::nullopt);
        setControlSkin(SkinScheme::off);
    }

    // The main window shown, skinned as the program has it, with a clock text
    // and an hour in its red field.
    void showMain(bool highContrast) {
        overrideHighContrast(highContrast);
        ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
        ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
        main = ui->windowHandle(mainWindow());
        ui->setText(mainWindow(), MainWindow::clockLabel, "2026 12 12");
        ui->setText(mainWindow(), MainWindow::hourField, "22");
        ui->setVisible(mainWindow(), true);
        SetForegroundWindow(main);
        pumpFor(100ms);
        clock = testing_support::controlOf(main, mainWindow(), MainWindow::clockLabel);
        hour = testing_support::controlOf(main, mainWindow(), MainWindow::hourField);
        ASSERT_NE(clock, nullptr);
        ASSERT_NE(hour, nullptr);
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pumpFor(50ms);
    }

    // What the user's switch of theme does: the setting changes, then the
    // window is told, with no other repaint in between.
    void switchTheme(bool on, UINT message) {
        overrideHighContrast(on);
        SendMessageW(main, message, message == WM_SETTINGCHANGE ? SPI_SETHIGHCONTRAST : 0, 0);
        pumpFor(100ms);
    }

    bool showsLayoutColours() const {
        return showsColour(clock, kBlue) && showsColour(hour, kRed) && leftFramePixel(hour) == kLavender;
    }

    bool showsThemeColours() const {
        return !showsColour(clock, kBlue) && showsColour(clock, GetSysColor(COLOR_BTNTEXT)) &&
               !showsColour(hour, kRed) && showsColour(hour, GetSysColor(COLOR_WINDOWTEXT)) &&
               leftFramePixel(hour) == GetSysColor(COLOR_BTNTEXT);
    }

    HWND main = nullptr;
    HWND clock = nullptr;
    HWND hour = nullptr;
};

TEST_F(HighContrast, OffTheLayoutsColoursStay) {
    showMain(false);
    EXPECT_TRUE(showsColour(clock, kBlue)) << "the blue clock";
    EXPECT_TRUE(showsColour(hour, kRed)) << "the red hour";
    EXPECT_EQ(leftFramePixel(hour), kLavender) << "the skin's light frame";
    EXPECT_TRUE(showsColour(hour, RGB(255, 255, 255))) << "the white field";
}

TEST_F(HighContrast, OnEveryElementTakesTheThemesColours) {
    // A dark theme's colours, so nothing the layout names can pass for them.
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF yellow = RGB(255, 255, 0);
    const COLORREF green = RGB(0, 255, 0);
    const SystemColours theme{{COLOR_BTNFACE, black},
                              {COLOR_BTNTEXT, white},
                              {COLOR_WINDOW, black},
                              {COLOR_WINDOWTEXT, yellow},
                              {COLOR_GRAYTEXT, green}};
    ASSERT_TRUE(theme.applied());
    showMain(true);
    EXPECT_EQ(clientPixel(clock, 1, 1), black) << "the clock's background";
    EXPECT_TRUE(showsColour(clock, white)) << "the clock's text";
    EXPECT_FALSE(showsColour(clock, kBlue));
    EXPECT_TRUE(showsColour(hour, yellow)) << "the hour's text";
    EXPECT_FALSE(showsColour(hour, kRed));
    EXPECT_FALSE(showsColour(hour, white)) << "the field's background is the theme's window colour";
    EXPECT_EQ(leftFramePixel(hour), white) << "the field's frame";
    const HWND group = testing_support::controlOf(main, mainWindow(), MainWindow::shutdownTimeGroup);
    EXPECT_EQ(leftFramePixel(group), white) << "the group's frame";
    EXPECT_FALSE(showsColour(group, kLavender));
    const HWND check = testing_support::controlOf(main, mainWindow(), MainWindow::autostartBox);
    EXPECT_TRUE(showsColour(check, white)) << "the check box's text and frame";
    EXPECT_FALSE(showsColour(check, kLavender));
}

TEST_F(HighContrast, SwitchingTheThemeRepaintsAtOnceWhicheverMessageTellsIt) {
    for (const UINT message : {WM_SYSCOLORCHANGE, WM_SETTINGCHANGE, WM_THEMECHANGED}) {
        SCOPED_TRACE(message);
        showMain(false);
        ASSERT_TRUE(showsLayoutColours());
        switchTheme(true, message);
        EXPECT_TRUE(showsThemeColours()) << "switched on";
        switchTheme(false, message);
        EXPECT_TRUE(showsLayoutColours()) << "switched off";
        ui = std::make_unique<Win32Toolkit>(GetModuleHandleW(nullptr));
        pumpFor(50ms);
    }
}

} // namespace
} // namespace tavmoor::toolkit::win32
