// What can happen to a running Tavmoor, as plain values: the start of a
// simulated world (the clock, the settings files) and the events drawn
// after it. RapidCheck generates and shrinks them (generators.cpp); the
// world (world.h) carries them out.
//
// The toolkit double keeps the key guard as the toolkit does (started over
// when the reminder is made active again other than by a click, or after a
// wake) and the tray icon by the toolkit's own rules over a notification
// area double (the taskbar coming back). Daylight saving comes at its own
// hour: ticks run the clock to 02:00:00 or 03:00:00, where it moves.
// The notification area may refuse adds for a while (a taskbar not ready
// yet), and the toolkit's tray icon retries them on its timer.
// A key's press, auto-repeats and release are events of their own, and the
// person may come back to the screen (a resume, the display on, an unlock)
// while one is down. Left out: a key held while a reminder opens reaches it
// with none of its repeats (Windows sends them to the window that had the
// keyboard).
#pragma once

#include "services/local_time.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tavmoor::simulation {

// A text typed into the hour or minute field, with what a person means by
// it: the number it reads as (out of range or not), or none when it holds
// no number at all. Written when the text is drawn, from the reading the
// fields are documented to have (leading white space, a sign, full-width
// digits forgiven; a decimal number with its fraction and exponent, up to
// the first character that does not fit, its whole part kept; within 1e-7
// below a bound it is the bound; below 0 it stays below 0, "-0.5" too),
// never by asking the program.
struct FieldText {
    std::string gbk;
    std::optional<int> number;
    std::string form; // how it was written, for the story: "plain", "leading zero" ...
};

// The world at the start: the wall clock, the two settings files (absent
// when empty and `missing`) and the Run value.
struct Start {
    std::int64_t clock = 0; // seconds since 1970-01-01, the local wall clock
    FieldText hour;
    FieldText minute;
    bool filesMissing = false;
    bool autostart = false;
    // Seconds of ticks right after the start, before the first event: with
    // the start shortly before the set time they cross its warning.
    int firstTicks = 0;
};

enum class Kind {
    ticks,          // `count` seconds with every running timer ticking
    sleep,          // the machine sleeps: the clock jumps, no tick
    clockSet,       // the clock set forward or back by a person or a time sync
    daylightSaving, // ticks to 02:00:00, read as 03:00:00 (`count` > 0, spring), or to 03:00:00, read as 02:00:00 (autumn)
    type,           // a text typed into a field (`field` 0 hour, 1 minute)
    leaveField,     // the focus leaves the field last typed in (range check)
    answerBox,      // the range check's message box answered
    save,           // 保存关机时间; `refused`: bit 0 1.txt, bit 1 2.txt refused
    restart,        // the program ends (the machine rebooted) and starts again
    powerOffNow,    // the reminder's 立即关机 clicked
    cancel,         // the reminder's 取消关机 clicked
    closeBox,       // the reminder's close box
    escape,         // Esc in the reminder
    key,            // Space (`field` 0) or Enter (1) in the reminder, `ms` into the current second
    activate, // the reminder activated `ms` into the second: `field` 0 the window in front closed, 1 Alt+Tab, 2 a click
    mainPowerOff,        // the main window's 关机
    mainRestart,         // the main window's 重启
    closeMain,           // the main window's close box (it hides to the tray)
    minimiseMain,        // the main window minimised
    trayClick,           // the tray icon: `field` 1 left, 2 double, 3 right
    menuShowHide,        // the tray menu's 显示/隐藏窗口
    menuAutostart,       // the tray menu's 开机自动运行
    menuQuit,            // the tray menu's 退出
    autostartBox,        // the main window's 开机自动运行 box clicked
    sessionEnd,          // Windows ends the session (log off, someone else's shutdown)
    taskbarBack,         // the taskbar comes back (Explorer restarted), with none of the icons it showed
    refuseReminder,      // the next reminder window (`count` 2: the next two) cannot be made
    refuseControl,       // a control of the next reminder window (`field`: which) cannot be made
    refuseTimer,         // Windows refuses the next reminder window's timer
    refusePower,         // power requests refused for the next `count` seconds
    refuseStart,         // the next start's main window cannot be made
    trayRefuses,         // the taskbar comes back, refusing every add for `count` seconds
    machineRootReadOnly, // the user may not write HKEY_LOCAL_MACHINE (`field` 1), or may again (0)
    keyDown,             // Space (`field` 0) or Enter (1) goes down, `ms` into the current second, and stays down
    keyRepeat,           // ... an auto-repeat of it while it is down
    keyUp,               // ... and it comes up
    returnToScreen, // the person back at the screen `ms` into the second: `field` 0 a resume, 1 the display on, 2 an unlock
    saveCrash,      // 保存关机时间, the power going after `count` of its steps on disk
    saveUnreadable, // 保存关机时间 while 1.txt is there but cannot be read (locked, access denied)
};

// Where a jump of the clock lands. `anchored`: relative to the next
// occurrence of the time the fields set (its set minute's start plus
// `offset`, `days` later); otherwise `offset` seconds from now.
struct Jump {
    bool anchored = false;
    std::int64_t offset = 0;
    int days = 0;
};

struct Event {
    Kind kind = Kind::ticks;
    int count = 1;
    int field = 0;
    int ms = 0;
    int refused = 0;
    bool reminderTicksFirst = false; // in each second of `ticks`
    bool untilReminder = false;      // `ticks` end when a reminder opens: a person turns to it
    int lateTick = 0; // in `ticks`: the main clock's tick of this second of the run (from 1) comes late, with the next
    Jump jump;
    FieldText text;
};

std::string describe(const Event& event);
std::string describe(const Start& start);
std::ostream& operator<<(std::ostream& out, const Event& event);
std::ostream& operator<<(std::ostream& out, const Start& start);

// GBK text shown for a reader of the story: the program's known texts in
// Chinese, other bytes above 0x7F as \x escapes.
std::string readable(const std::string& gbk);
// Seconds since 1970 as "2026-12-12 22:29:30", and as the local time the
// services give.
std::string stamp(std::int64_t clock);
services::LocalTime localTimeOf(std::int64_t clock);

} // namespace tavmoor::simulation
