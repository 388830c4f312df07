// The program's two windows as data: their settings, their controls' names,
// texts and spoken names, the count label the countdown starts from, and the
// tray menu.
#include "layouts/countdown.h"
#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"

#include <gtest/gtest.h>

#include <string>

namespace tavmoor {
namespace {

TEST(Layouts, MainWindowSettings) {
    // 197 × 181 is the size the centring test places on a 1024 × 768 screen at (413, 293).
    const auto& w = layouts::mainWindow();
    EXPECT_EQ(w.title, "Tavmoor");
    EXPECT_EQ(w.width, 197);
    EXPECT_EQ(w.height, 181);
    EXPECT_FALSE(w.visible);
    EXPECT_TRUE(w.escCloses);
    EXPECT_FALSE(w.enterMovesFocus);
    ASSERT_NE(w.icon, nullptr);
    // The icon is a function returning the program icon's bytes. Its size must match the
    // 99678-byte file checked in the icon tests.
    EXPECT_EQ(w.icon().size(), 99678u);
}

TEST(Layouts, ReminderWindowSettings) {
    // 175 × 108 is the size the centring test places on a 1920 × 1080 screen at (872, 486).
    const auto& w = layouts::reminderWindow();
    EXPECT_EQ(w.title, "\xcc\xe1\xd0\xd1\xb9\xd8\xbb\xfa"); // 提醒关机
    EXPECT_EQ(w.width, 175);
    EXPECT_EQ(w.height, 108);
    EXPECT_TRUE(w.visible);
    EXPECT_TRUE(w.alwaysOnTop);
    EXPECT_TRUE(w.escCloses);
    EXPECT_EQ(w.icon, nullptr) << "it takes the executable's icon";
    EXPECT_TRUE(w.menu.empty());
}

// Names are compared pairwise within one window only. A non-empty parent must name a group box in
// the same window, and an empty parent means no group box.
TEST(Layouts, EveryControlNameIsUniqueWithinItsWindowAndGroupBoxParentsExist) {
    for (const auto* window : {&layouts::mainWindow(), &layouts::reminderWindow()}) {
        for (std::size_t i = 0; i < window->controls.size(); ++i) {
            const auto& c = window->controls[i];
            for (std::size_t j = i + 1; j < window->controls.size(); ++j) {
                EXPECT_NE(c.name, window->controls[j].name);
            }
            if (!c.parent.empty()) {
                bool found = false;
                for (const auto& other : window->controls) {
                    found = found || (other.name == c.parent && other.kind == toolkit::ControlKind::groupBox);
                }
                EXPECT_TRUE(found);
            }
        }
    }
}

// Only the two fields, which show no name of their own, carry one for screen readers.
TEST(Layouts, TheHourAndMinuteFieldsAloneCarryASpokenName) {
    for (const auto* window : {&layouts::mainWindow(), &layouts::reminderWindow()}) {
        for (const auto& c : window->controls) {
            // Only the main window's edit box 1 (hour) and edit box 2 (minute) carry a spoken
            // name. Every other control in both windows must have an empty one.
            const std::string_view expected = c.name == gbk::编辑框1 && window == &layouts::mainWindow()   ? gbk::小时
                                              : c.name == gbk::编辑框2 && window == &layouts::mainWindow() ? gbk::分钟
                                                                                                           : "";
            EXPECT_EQ(c.spokenName, expected) << c.name;
        }
    }
}

TEST(Layouts, TheCountdownStartsFromTheLabelText) {
    // The reminder's count label must start with the countdown's start text, and every timer in
    // that window must have a period of 0.
    for (const auto& c : layouts::reminderWindow().controls) {
        if (c.name == gbk::提醒关机) {
            EXPECT_EQ(c.text, layouts::kCountdownStartText);
            EXPECT_EQ(c.font, toolkit::Font::defaultGui);
            EXPECT_FALSE(c.centred);
        }
        if (c.kind == toolkit::ControlKind::timer) {
            EXPECT_EQ(c.period, 0) << "the reminder's timer starts stopped";
        }
    }
}

// The count label's text is the count's start written in two digits, as each
// tick writes the count.
TEST(Layouts, TheCountLabelTextIsTheCountdownStartInTwoDigits) {
    ASSERT_EQ(layouts::kCountdownStartText.size(), 2u);
    // std::stoi throws on text that is not a number, which also fails the test.
    EXPECT_EQ(std::stoi(std::string{layouts::kCountdownStartText}), layouts::kCountdownStart);
}

TEST(Layouts, TheTrayMenuIsHiddenAtTopLevelWithFiveItems) {
    const auto& menu = layouts::mainWindow().menu;
    // There are six entries: a hidden top-level entry at 0, then five level-1 items. The
    // separators have caption "-" and an empty name, which is why findMenuItem cannot find them.
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].caption, gbk::托盘菜单);
    EXPECT_EQ(menu[0].name, gbk::托盘菜单);
    EXPECT_FALSE(menu[0].visible);
    const std::string_view items[] = {gbk::显示隐藏窗口, "-", gbk::开机自动运行, "-", gbk::退出};
    const std::string_view names[] = {gbk::菜单项_显示隐藏窗口, "", gbk::菜单项_开机自动运行, "", gbk::菜单项_退出};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(menu[i + 1].caption, items[i]);
        EXPECT_EQ(menu[i + 1].name, names[i]);
        EXPECT_EQ(menu[i + 1].level, 1);
        // All five items start visible, enabled and unchecked.
        EXPECT_TRUE(menu[i + 1].visible && menu[i + 1].enabled && !menu[i + 1].checked);
    }
}

} // namespace
} // namespace tavmoor
