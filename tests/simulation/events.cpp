/*
 * Turns simulation Starts and Events into English lines for traces, and turns the settings' GBK
 * bytes into readable UTF-8. readable names whole strings found in kKnownTexts; otherwise it
 * copies ASCII, converts full-width digit pairs and escapes other high bytes. localTimeOf reads a
 * simulated clock as UTC calendar fields, and stamp prints them. Both describe overloads build on
 * these, the Event one by a switch on its Kind. The stream operators only forward to describe, so
 * test output and describe agree.
 */
#include "simulation/events.h"

#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>

namespace tavmoor::simulation {
namespace {

// clang-format off
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kKnownTexts{{
    {gbk::提醒关机, "提醒关机"}, {gbk::立即关机, "立即关机"}, {gbk::取消关机, "取消关机"},
    {gbk::保存关机时间, "保存关机时间"}, {gbk::时间设置错误, "时间设置错误！"}, {gbk::开机自动运行, "开机自动运行"},
    {gbk::显示隐藏窗口, "显示/隐藏窗口"}, {gbk::退出, "退出"}, {gbk::关机, "关机"}, {gbk::重启, "重启"},
    {"\xca\xb1", "时"}, {"\xa1\xa1", "　"},
}};
// clang-format on

std::string quoted(const FieldText& text) { return "\"" + readable(text.gbk) + "\" (" + text.form + ")"; }

// Unanchored, the text gives the absolute offset with back or on by its sign, so -300 gives "back
// 300 s". Anchored, it gives the signed offset from the set minute, plus the days only when
// positive, so -10 with 1 day gives "to the set minute - 10 s, 1 day(s) on".
std::string jumpText(const Jump& jump) {
    if (!jump.anchored) {
        return (jump.offset < 0 ? "back " : "on ") + std::to_string(jump.offset < 0 ? -jump.offset : jump.offset) +
               " s";
    }
    std::string text = "to the set minute ";
    text += jump.offset < 0 ? "- " + std::to_string(-jump.offset) : "+ " + std::to_string(jump.offset);
    text += " s";
    if (jump.days > 0) {
        text += ", " + std::to_string(jump.days) + " day(s) on";
    }
    return text;
}

} // namespace

std::string readable(const std::string& gbk) {
    // Only an exact match of the whole string uses the table; a known text inside a longer string
    // falls through to the byte walk below.
    for (const auto& [bytes, shown] : kKnownTexts) {
        if (gbk == bytes) {
            return std::string{shown};
        }
    }
    std::string text;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto byte = static_cast<unsigned char>(gbk[i]);
        // A lead byte 0xa3 with a trail from 0xb0 to 0xb9 becomes EF BC followed by 0x90 plus the
        // trail's distance from 0xb0, and the trail is then skipped; a trail of 0xb5 gives EF BC
        // 95. Any other trail, or 0xa3 as the last byte, falls to the escape below.
        if (byte == 0xa3 && i + 1 < gbk.size()) { // full-width ASCII: shown as such
            const auto trail = static_cast<unsigned char>(gbk[i + 1]);
            if (trail >= 0xb0 && trail <= 0xb9) {
                text += "\xef\xbc";
                text += static_cast<char>(0x90 + (trail - 0xb0)); // U+FF10.. in UTF-8
                ++i;
                continue;
            }
        }
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            // "\xNN" needs five chars with its terminator, so eight hold any single byte.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return text;
}

// A simulated second is counted from 1970, as UTC.
services::LocalTime localTimeOf(std::int64_t clock) {
    using namespace std::chrono;
    // Flooring to days keeps the time of day in 0..86399 even for a negative clock: -1 gives
    // 1969-12-31 23:59:59, and 86399 gives 1970-01-01 23:59:59.
    const sys_seconds moment{seconds{clock}};
    const sys_days date = floor<days>(moment);
    const year_month_day ymd{date};
    const hh_mm_ss time{moment - date};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

std::string stamp(std::int64_t clock) {
    const services::LocalTime t = localTimeOf(clock);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string describe(const Start& start) {
    std::string text = "start at " + stamp(start.clock) + ", ";
    // With no settings files the two field texts are not printed. The autostart mark and the first
    // ticks follow either way, the ticks only when positive.
    if (start.filesMissing) {
        text += "no settings files";
    } else {
        text += "1.txt " + quoted(start.hour) + ", 2.txt " + quoted(start.minute);
    }
    text += start.autostart ? ", 开机自动运行 on" : "";
    if (start.firstTicks > 0) {
        text += "; " + std::to_string(start.firstTicks) + " s of ticks";
    }
    return text;
}

std::string describe(const Event& event) {
    switch (event.kind) {
    case Kind::ticks:
        // The late tick is named only when it falls within this run, from 1 up to count; 0 or a
        // larger number adds nothing.
        return std::to_string(event.count) + " s of ticks" +
               (event.untilReminder ? ", or until a reminder opens" : "") +
               (event.reminderTicksFirst ? " (the reminder's clock first)" : "") +
               (event.lateTick > 0 && event.lateTick <= event.count
                    ? ", the clock's tick of second " + std::to_string(event.lateTick) + " late"
                    : "");
    case Kind::sleep: return "sleep, woken " + jumpText(event.jump);
    case Kind::clockSet: return "clock set " + jumpText(event.jump);
    case Kind::daylightSaving:
        // A positive count is the spring change and anything else the autumn one; the size of the
        // count is not printed.
        return event.count > 0 ? "ticks to 02:00:00, where daylight saving begins (the clock reads 03:00:00)"
                               : "ticks to 03:00:00, where daylight saving ends (the clock reads 02:00:00 again)";
    case Kind::type:
        return std::string{"type "} + quoted(event.text) + (event.field == 0 ? " as the hour" : " as the minute");
    case Kind::leaveField: return "leave the field";
    case Kind::answerBox: return "answer the message box";
    case Kind::save: {
        // Bit 0 of refused marks 1.txt and bit 1 marks 2.txt. Masking with 3 keeps the index
        // inside the four entries, so 2 reads " (2.txt refused)".
        const char* refused[] = {"", " (1.txt refused)", " (2.txt refused)", " (both files refused)"};
        return std::string{"click 保存关机时间"} + refused[event.refused & 3];
    }
    case Kind::restart: return "restart: the program ends and starts again";
    case Kind::powerOffNow: return "click 立即关机";
    case Kind::cancel: return "click 取消关机";
    case Kind::closeBox: return "the reminder's close box";
    case Kind::escape: return "Esc in the reminder";
    case Kind::key:
        return std::string{event.field == 0 ? "Space" : "Enter"} + " in the reminder, " + std::to_string(event.ms) +
               " ms into the second";
    case Kind::activate: {
        // field % 3 picks one of the three ways, so a field of 3 wraps round to the first.
        const char* how[] = {"the window in front of it closes", "Alt+Tab", "a click on its title"};
        return std::string{"the reminder made active again: "} + how[event.field % 3] + ", " +
               std::to_string(event.ms) + " ms into the second";
    }
    case Kind::mainPowerOff: return "click 关机";
    case Kind::mainRestart: return "click 重启";
    case Kind::closeMain: return "the main window's close box";
    case Kind::minimiseMain: return "minimise the main window";
    case Kind::trayClick:
        // Only 1 and 2 are named; 0 and any other value read as a right click.
        return event.field == 1   ? "tray icon: left click"
               : event.field == 2 ? "tray icon: double click"
                                  : "tray icon: right click";
    case Kind::menuShowHide: return "tray menu: 显示/隐藏窗口";
    case Kind::menuAutostart: return "tray menu: 开机自动运行";
    case Kind::menuQuit: return "tray menu: 退出";
    case Kind::autostartBox: return "click the 开机自动运行 box";
    case Kind::sessionEnd: return "Windows ends the session";
    case Kind::taskbarBack: return "the taskbar comes back (Explorer restarted)";
    case Kind::refuseReminder:
        return std::string{"fault: the next reminder window cannot be made"} + (event.count > 1 ? ", twice" : "");
    case Kind::refuseControl: {
        const auto& controls = layouts::reminderWindow().controls;
        // The field is taken modulo the number of reminder controls, so any non-negative field
        // names some control.
        const auto& control = controls[static_cast<std::size_t>(event.field) % controls.size()];
        return "fault: the next reminder's " + readable(std::string{control.name}) + " cannot be made";
    }
    case Kind::refuseTimer: return "fault: Windows refuses the next reminder's timer";
    case Kind::refusePower: return "fault: power requests refused for " + std::to_string(event.count) + " s";
    case Kind::refuseStart: return "fault: the next start's main window cannot be made";
    case Kind::trayRefuses:
        return "the taskbar comes back, refusing every tray icon for " + std::to_string(event.count) + " s";
    case Kind::machineRootReadOnly:
        // Any non-zero field takes write access away; 0 gives it back.
        return event.field != 0 ? "the user may no longer write HKEY_LOCAL_MACHINE"
                                : "the user may write HKEY_LOCAL_MACHINE again";
    case Kind::keyDown:
    case Kind::keyRepeat:
    case Kind::keyUp: {
        const char* stroke = event.kind == Kind::keyDown     ? " goes down"
                             : event.kind == Kind::keyRepeat ? " repeats, held down"
                                                             : " comes up";
        return std::string{event.field == 0 ? "Space" : "Enter"} + stroke + ", " + std::to_string(event.ms) +
               " ms into the second";
    }
    case Kind::returnToScreen: {
        const char* how[] = {"a resume from sleep", "the display on again", "the session unlocked"};
        return std::string{"the person is back at the screen: "} + how[event.field % 3] + ", " +
               std::to_string(event.ms) + " ms into the second";
    }
    case Kind::saveCrash:
        return "保存关机时间, and the power goes after " + std::to_string(event.count) + " of its steps on disk";
    case Kind::saveUnreadable: return "保存关机时间 while 1.txt cannot be read";
    }
    // Reached only for a Kind value the switch does not name.
    return "?";
}

std::ostream& operator<<(std::ostream& out, const Event& event) { return out << describe(event); }

std::ostream& operator<<(std::ostream& out, const Start& start) { return out << describe(start); }

} // namespace tavmoor::simulation
