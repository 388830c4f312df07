/*
 * Holds the main window's layout as constant data: eleven controls, a six-item tray menu and the
 * window's own settings, gathered into one WindowLayout that mainWindow builds once. By the order
 * rule stated above kControls, the two group boxes listed last lie beneath every other control,
 * and the tab order runs backwards through the controls that are tab stops: autostart box, hour,
 * minute, save, shutdown, restart. The colon label and the current-time label name their group box
 * as parent; the timer is hidden and has a period of 1000.
 */
#include "layouts/layouts.h"

#include "layouts/gbk_texts.h"

#include <array>

namespace tavmoor::layouts {
namespace {

using toolkit::ControlKind;
using toolkit::ControlLayout;
using toolkit::Font;
using toolkit::MenuItemLayout;
using toolkit::Rgb;

// Red is the colour of the hour and minute fields' text.
constexpr Rgb kRed{255, 0, 0};
// Blue is the colour of the current-time label's text.
constexpr Rgb kBlue{0, 0, 255};

// Layout order: it decides the stacking (first on top) and, reversed, the tab order.
// clang-format off
constexpr std::array kControls{
    ControlLayout{.kind = ControlKind::button, .name = gbk::按钮3, .left = 69, .top = 122,
                  .width = 56, .height = 20, .text = gbk::重启, .tabStop = true},
    ControlLayout{.kind = ControlKind::button, .name = gbk::按钮2, .left = 8, .top = 122,
                  .width = 56, .height = 20, .text = gbk::关机, .tabStop = true},
    ControlLayout{.kind = ControlKind::label, .name = gbk::标签1, .left = 80, .top = 12,
                  .width = 16, .height = 24, .text = gbk::全角冒号, .parent = gbk::分组框2},
    ControlLayout{.kind = ControlKind::button, .name = gbk::按钮1, .left = 104, .top = 94,
                  .width = 80, .height = 20, .text = gbk::保存关机时间, .tabStop = true},
    ControlLayout{.kind = ControlKind::editBox, .name = gbk::编辑框2, .left = 120, .top = 60,
                  .width = 48, .height = 20, .tabStop = true, .textColour = kRed, .centred = true,
                  .spokenName = gbk::分钟},
    ControlLayout{.kind = ControlKind::editBox, .name = gbk::编辑框1, .left = 24, .top = 60,
                  .width = 48, .height = 20, .tabStop = true, .textColour = kRed, .centred = true,
                  .spokenName = gbk::小时},
    ControlLayout{.kind = ControlKind::checkBox, .name = gbk::选择框_开机自动运行, .left = 8, .top = 92,
                  .width = 96, .height = 25, .text = gbk::开机自动运行, .tabStop = true,
                  .font = Font::songTi12},
    ControlLayout{.kind = ControlKind::label, .name = gbk::标签_当前时间, .left = 8, .top = 13,
                  .width = 160, .height = 20, .parent = gbk::分组框1, .textColour = kBlue,
                  .centred = true, .font = Font::songTi12},
    ControlLayout{.kind = ControlKind::timer, .name = gbk::时钟1, .left = 144, .top = 16,
                  .width = 26, .height = 26, .visible = false, .period = 1000},
    ControlLayout{.kind = ControlKind::groupBox, .name = gbk::分组框2, .left = 8, .top = 46,
                  .width = 176, .height = 40, .text = gbk::定时关机, .font = Font::songTi12},
    ControlLayout{.kind = ControlKind::groupBox, .name = gbk::分组框1, .left = 8, .top = 5,
                  .width = 176, .height = 35, .text = gbk::当前时间, .font = Font::songTi12},
};
// clang-format on

// The only top-level menu is not visible, so the window has no menu bar; it
// serves as the tray icon's pop-up menu.
constexpr std::array kMenu{
    MenuItemLayout{.name = gbk::托盘菜单, .caption = gbk::托盘菜单, .level = 0, .visible = false},
    MenuItemLayout{.name = gbk::菜单项_显示隐藏窗口, .caption = gbk::显示隐藏窗口, .level = 1},
    MenuItemLayout{.caption = "-", .level = 1},
    MenuItemLayout{.name = gbk::菜单项_开机自动运行, .caption = gbk::开机自动运行, .level = 1},
    MenuItemLayout{.caption = "-", .level = 1},
    MenuItemLayout{.name = gbk::菜单项_退出, .caption = gbk::退出, .level = 1},
};

} // namespace

// Every call answers the same object, built on the first call.
const toolkit::WindowLayout& mainWindow() {
    // The window is built hidden, Esc closes it and Enter does not move focus; icon holds the
    // function programIcon, not icon bytes, so a fresh copy is made only when the toolkit calls
    // it.
    static const toolkit::WindowLayout layout{
        .title = kProgramName,
        .width = 197,
        .height = 181,
        .visible = false,
        .alwaysOnTop = false,
        .escCloses = true,
        .enterMovesFocus = false,
        .icon = programIcon,
        .controls = kControls,
        .menu = kMenu,
    };
    // A function-local static lives for the whole process, so the returned reference stays valid.
    return layout;
}

} // namespace tavmoor::layouts
