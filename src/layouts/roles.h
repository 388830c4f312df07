// Every control and menu item of the two windows by its role, beside its
// layout key. The keys (编辑框1, 按钮2 ...) are the names the layouts store
// and stay as they are; handlers and tests say what a control is for:
// ui.text(main, MainWindow::hourField).
#pragma once

#include "layouts/gbk_texts.h"

#include <string_view>

namespace tavmoor::layouts {

struct MainWindow {
    static constexpr std::string_view clockGroup = gbk::分组框1;
    static constexpr std::string_view clockLabel = gbk::标签_当前时间;
    static constexpr std::string_view shutdownTimeGroup = gbk::分组框2;
    static constexpr std::string_view hourField = gbk::编辑框1;
    static constexpr std::string_view colonLabel = gbk::标签1;
    static constexpr std::string_view minuteField = gbk::编辑框2;
    static constexpr std::string_view saveButton = gbk::按钮1;
    static constexpr std::string_view autostartBox = gbk::选择框_开机自动运行;
    static constexpr std::string_view powerOffButton = gbk::按钮2;
    static constexpr std::string_view restartButton = gbk::按钮3;
    // The timer control that ticks once a second for the whole run.
    static constexpr std::string_view secondTimer = gbk::时钟1;

    // The tray icon's pop-up menu and its items, by their layout names: a
    // caption is only what the item shows.
    static constexpr std::string_view trayMenu = gbk::托盘菜单;
    static constexpr std::string_view showHideItem = gbk::菜单项_显示隐藏窗口;
    static constexpr std::string_view autostartItem = gbk::菜单项_开机自动运行;
    static constexpr std::string_view quitItem = gbk::菜单项_退出;
};

struct ReminderWindow {
    static constexpr std::string_view messageLabel = gbk::标签2;
    // Shows the seconds left.
    static constexpr std::string_view countLabel = gbk::提醒关机;
    static constexpr std::string_view powerOffNowButton = gbk::按钮1;
    static constexpr std::string_view cancelButton = gbk::按钮2;
    // The timer control that counts the seconds down.
    static constexpr std::string_view countdownTimer = gbk::时钟1;
};

} // namespace tavmoor::layouts
