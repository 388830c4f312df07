// The toolkit's plain decisions: placement, tab order, identifiers, path split.
#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"
#include "toolkit/geometry.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace tavmoor::toolkit {
namespace {

// The expected points are (screen − window) / 2 on each axis with C++ integer division, which
// truncates toward zero. For example, (1024 − 197) / 2 = 413 and (768 − 181) / 2 = 293. When the
// window is larger than the screen, (100 − 197) / 2 = −48 and (100 − 181) / 2 = −40, not −49 and
// −41.
TEST(Geometry, CentringUsesIntegerDivisionOfThePrimaryScreen) {
    EXPECT_EQ(centredPlace(1024, 768, 197, 181), (Point{413, 293}));
    EXPECT_EQ(centredPlace(1920, 1080, 175, 108), (Point{872, 486}));
    EXPECT_EQ(centredPlace(1366, 768, 197, 181), (Point{584, 293}));
    EXPECT_EQ(centredPlace(100, 100, 197, 181), (Point{-48, -40})) << "a window larger than the screen";
}

// Maps the indices that tabOrder returns into layout.controls back to control names, so each
// expectation reads as the sequence of names that focus visits.
std::vector<std::string_view> names(const WindowLayout& layout) {
    std::vector<std::string_view> result;
    for (const std::size_t index : tabOrder(layout.controls)) {
        result.push_back(layout.controls[index].name);
    }
    return result;
}

TEST(Geometry, TheTabOrderOfBothWindowsIsTheReverseOfTheirLayoutOrder) {
    EXPECT_EQ(names(layouts::mainWindow()),
              (std::vector<std::string_view>{gbk::选择框_开机自动运行, gbk::编辑框1, gbk::编辑框2, gbk::按钮1,
                                             gbk::按钮2, gbk::按钮3}));
    EXPECT_EQ(names(layouts::reminderWindow()), (std::vector<std::string_view>{gbk::按钮1, gbk::按钮2}));
}

// a, b and c all stop at tabs, with tab indices 2, 1 and 1. The expected c, b, a puts the lower
// tab index first and breaks the tie between b and c by later declaration first. The hidden
// control, the disabled one and the one that is not a tab stop are left out entirely.
TEST(Geometry, TabIndexComesFirstAndOnlyVisibleEnabledTabStopsTakePart) {
    constexpr std::array controls{
        ControlLayout{.name = "a", .tabStop = true, .tabIndex = 2},
        ControlLayout{.name = "b", .tabStop = true, .tabIndex = 1},
        ControlLayout{.name = "c", .tabStop = true, .tabIndex = 1},
        ControlLayout{.name = "hidden", .visible = false, .tabStop = true},
        ControlLayout{.name = "disabled", .disabled = true, .tabStop = true},
        ControlLayout{.name = "no stop"},
    };
    const WindowLayout layout{.controls = controls};
    EXPECT_EQ(names(layout), (std::vector<std::string_view>{"c", "b", "a"}));
}

// The order holds control indices, not positions: 6 is first and 4 is last. A step of +1 from 4
// wraps to 6, and −1 from 6 wraps to 4. A focus that is absent or not in the order starts from an
// end, chosen by the step's sign. An empty order gives nothing whatever the focus.
TEST(Geometry, TabbingWrapsAroundBothWays) {
    const std::vector<std::size_t> order{6, 5, 4};
    EXPECT_EQ(nextInTabOrder(order, 6, 1), 5u);
    EXPECT_EQ(nextInTabOrder(order, 4, 1), 6u);
    EXPECT_EQ(nextInTabOrder(order, 6, -1), 4u);
    EXPECT_EQ(nextInTabOrder(order, std::nullopt, 1), 6u) << "no focus yet: the first";
    EXPECT_EQ(nextInTabOrder(order, 9, -1), 4u) << "focus elsewhere, backwards: the last";
    EXPECT_EQ(nextInTabOrder({}, 1, 1), std::nullopt);
}

// Each item's identifier is 20000 plus its position in the flat menu vector. The separators at
// positions 2 and 4 use up 20002 and 20004, so the named items get 20001, 20003 and 20005.
// menuItemIndex inverts this only inside the six entries, so 20006 and 19999 give nothing.
TEST(Geometry, MenuCommandsAreNumberedFrom20000WithTheTopLevelMenuAsZero) {
    const auto& menu = layouts::mainWindow().menu;
    EXPECT_EQ(menuCommandId(*findMenuItem(menu, gbk::托盘菜单)), 20000);
    EXPECT_EQ(menuCommandId(*findMenuItem(menu, gbk::菜单项_显示隐藏窗口)), 20001);
    EXPECT_EQ(menuCommandId(*findMenuItem(menu, gbk::菜单项_开机自动运行)), 20003);
    EXPECT_EQ(menuCommandId(*findMenuItem(menu, gbk::菜单项_退出)), 20005);
    EXPECT_EQ(findMenuItem(menu, "-"), std::nullopt);
    EXPECT_EQ(findMenuItem(menu, ""), std::nullopt) << "separators have no name to be found by";
    EXPECT_EQ(findMenuItem(menu, gbk::退出), std::nullopt) << "an item is found by its name, not its caption";
    EXPECT_EQ(menuItemIndex(20005, menu.size()), 5u);
    EXPECT_EQ(menuItemIndex(20006, menu.size()), std::nullopt);
    EXPECT_EQ(menuItemIndex(19999, menu.size()), std::nullopt);
}

// Values below the range go to normal and values above it go to maximised. The smallest int is
// written as −2147483647 − 1 because the literal 2147483648 does not fit in an int.
TEST(PositionState, AStateOutsideTheFourIsClampedToThem) {
    const std::pair<PositionState, PositionState> cases[] = {
        {PositionState{-1}, PositionState::normal},
        {PositionState{0}, PositionState::normal},
        {PositionState{1}, PositionState::centred},
        {PositionState{2}, PositionState::minimised},
        {PositionState{3}, PositionState::maximised},
        {PositionState{4}, PositionState::maximised},
        {PositionState{-2147483647 - 1}, PositionState::normal},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(clamped(given), expected);
    }
}

// Because controlIndex(controlId(0), 3) is 0 while controlIndex(0, 3) is nothing, identifiers are
// not the raw indices. Identifier 0, negative values and anything past the three controls map to
// no control.
TEST(Geometry, ControlIdentifiersRoundTrip) {
    EXPECT_EQ(controlIndex(controlId(0), 3), 0u);
    EXPECT_EQ(controlIndex(controlId(2), 3), 2u);
    EXPECT_EQ(controlIndex(0, 3), std::nullopt);
    EXPECT_EQ(controlIndex(4, 3), std::nullopt);
    EXPECT_EQ(controlIndex(-1, 3), std::nullopt);
}

// The directory keeps no trailing backslash, so C:\x.exe gives C:, and a UNC path keeps its
// leading pair of backslashes. A path with no backslash gives an empty directory and the whole
// text as the file name. Spaces and non-ASCII folder names are split like any other character.
TEST(Geometry, TheExecutablePathSplitsAtItsLastBackslash) {
    struct Case {
        const wchar_t* path;
        const wchar_t* directory;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"D:\\Tools\\x.exe", L"D:\\Tools", L"x.exe"},
        {L"C:\\x.exe", L"C:", L"x.exe"},
        {L"C:\\Program Files\\定时 关机\\Tavmoor.exe", L"C:\\Program Files\\定时 关机", L"Tavmoor.exe"},
        {L"\\\\server\\share\\Tavmoor.exe", L"\\\\server\\share", L"Tavmoor.exe"},
        {L"Tavmoor.exe", L"", L"Tavmoor.exe"},
    };
    for (const auto& c : cases) {
        const auto split = splitExecutablePath(c.path);
        EXPECT_EQ(split.directory, c.directory);
        EXPECT_EQ(split.fileName, c.name);
    }
}

} // namespace
} // namespace tavmoor::toolkit
