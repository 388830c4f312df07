/*
 * Builds the fixed list of named sequences, each a Start and the Events to run from it. Start
 * clocks are whole seconds from 1970 read as UTC: dayOf gives a midnight, and at adds a time of
 * day and fills both settings fields. Every Event comes from make, which sets the kind, a count
 * and a field index. The other helpers call make and then fill the one or two members their kind
 * reads. Most sequences open at 22:29:00, half a minute before the reminder for the 22:30 fields
 * opens, so toTheReminder reaches it well within its 60 ticks.
 */
#include "simulation/chosen_sequences.h"

#include <chrono>
#include <cstdint>
#include <utility>

namespace tavmoor::simulation {
namespace {

// Seconds from 1970-01-01 00:00 to midnight of the given date, counted as UTC so that localTimeOf
// reads the same date back; 1970-01-02 gives 86400.
std::int64_t dayOf(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count() * 86400LL;
}

// 2026-12-12 at the given time, the fields at 22:30.
Start at(int hour, int minute, int second, const char* hourText = "22", int hourValue = 22) {
    Start start;
    // 22:29:00 adds 22*3600 + 29*60 = 80940 seconds to that midnight. The minute field is always
    // 30, so a different hour text and value move the set time only by the hour.
    start.clock = dayOf(2026, 12, 12) + hour * 3600 + minute * 60 + second;
    start.hour = FieldText{hourText, hourValue, "plain"};
    start.minute = FieldText{"30", 30, "plain"};
    return start;
}

// count defaults to 1 and field to 0. refusePower and trayRefuses read count as seconds, while
// key, type and trayClick read field to choose a key, a field or a click.
Event make(Kind kind, int count = 1, int field = 0) {
    Event event;
    event.kind = kind;
    event.count = count;
    event.field = field;
    return event;
}

// A lateTick of 0 marks no tick as late; the description names a late tick only when it lies
// between 1 and the count of seconds.
Event ticks(int seconds, bool untilReminder = false, int lateTick = 0) {
    Event event = make(Kind::ticks, seconds);
    event.untilReminder = untilReminder;
    event.lateTick = lateTick;
    return event;
}

Event keyAt(int ms) {
    Event event = make(Kind::key);
    event.ms = ms;
    return event;
}

// A stroke of Space (`key` 0) or Enter (1), `ms` into the second.
Event strokeAt(Kind kind, int key, int ms) {
    Event event = make(kind, 1, key);
    event.ms = ms;
    return event;
}

// The person back at the screen (`how` 0 a resume, 1 the display on, 2 an unlock).
Event returnedAt(int how, int ms) {
    Event event = make(Kind::returnToScreen, 1, how);
    event.ms = ms;
    return event;
}

Event activatedAt(int ms) {
    Event event = make(Kind::activate);
    event.ms = ms;
    return event;
}

Event typed(int field, FieldText text) {
    Event event = make(Kind::type, 1, field);
    event.text = std::move(text);
    return event;
}

Event save(int refused) {
    Event event = make(Kind::save);
    event.refused = refused;
    return event;
}

// 保存关机时间, and the power goes after `steps` of its steps on disk.
Event saveCrashAfter(int steps) { return make(Kind::saveCrash, steps); }

// An anchored jump counts its offset from the set minute and may add whole days, as in -10 s and 1
// day on. An unanchored one moves the clock on or back by offset seconds, according to the
// offset's sign.
Event jumped(Kind kind, bool anchored, std::int64_t offset, int days = 0) {
    Event event = make(kind);
    event.jump = Jump{anchored, offset, days};
    return event;
}

// Up to the reminder opening at 22:29:30 (a person turns to it there).
Event toTheReminder() { return ticks(60, true); }

} // namespace

std::vector<ChosenSequence> chosenSequences() {
    Start night = at(1, 50, 0, "2", 2);
    // at always builds 2026-12-12, so the clock is replaced by 2027-03-28 01:50:00. With hour
    // field 2 and minute 30, the set time lies 40 minutes, 2400 seconds, ahead, and the
    // daylight-saving event ticks the clock across 02:00 to reach it.
    night.clock = dayOf(2027, 3, 28) + 1 * 3600 + 50 * 60;
    Start autumn = at(2, 50, 0, "2", 2);
    // This clock is 02:50:00 on 2027-10-31, twenty minutes after the 02:30 set time. The clock
    // reaches 02:30 a second time once the fall-back event turns 03:00:00 back to 02:00:00.
    autumn.clock = dayOf(2027, 10, 31) + 2 * 3600 + 50 * 60;
    // clang-format off
    return {
        {"counted to 00, refused, the set minute asks again", at(22, 29, 0), {make(Kind::refusePower, 70), ticks(100)}},
        {"the clock set into the set minute while it counts",  at(22, 29, 0), {toTheReminder(), jumped(Kind::clockSet, false, 30), ticks(5)}},
        {"the close box, then the set minute",                at(22, 29, 0), {toTheReminder(), ticks(5), make(Kind::closeBox), ticks(40)}},
        {"started late",                                       at(22, 29, 45), {ticks(40)}},
        {"woken late",                                         at(22, 0, 0), {jumped(Kind::sleep, true, -10), ticks(40)}},
        {"立即关机 by a click",                                at(22, 29, 0), {toTheReminder(), ticks(3), make(Kind::powerOffNow)}},
        {"the reminder made active again, then keys",          at(22, 29, 0), {toTheReminder(), ticks(3), activatedAt(0), keyAt(500), ticks(2), keyAt(0)}},
        {"Space held across a wake, then a fresh Space",      at(22, 29, 0), {toTheReminder(), ticks(3), strokeAt(Kind::keyDown, 0, 200), returnedAt(0, 500), strokeAt(Kind::keyRepeat, 0, 700), strokeAt(Kind::keyUp, 0, 800), ticks(2), strokeAt(Kind::keyDown, 0, 0), strokeAt(Kind::keyUp, 0, 100)}},
        {"started late, Esc, then the count's end",           at(22, 30, 10), {ticks(3, true), ticks(3), make(Kind::escape), ticks(40)}},
        {"a save cut off by a crash, then a start",           at(12, 0, 0), {typed(0, FieldText{"07", 7, "leading zero"}), typed(1, FieldText{"15", 15, "plain"}), saveCrashAfter(3), ticks(2)}},
        {"取消关机",                                           at(22, 29, 0), {toTheReminder(), ticks(3), make(Kind::cancel), ticks(60)}},
        {"a save refused half-way, a second start",            at(12, 0, 0), {typed(0, FieldText{"21", 21, "plain"}), save(2), make(Kind::restart), ticks(3)}},
        {"a fault for two loads",                              at(22, 29, 0), {make(Kind::refuseReminder, 2), ticks(100)}},
        {"a late tick, the taskbar back",                      at(12, 0, 0), {ticks(10, false, 3), make(Kind::taskbarBack), ticks(3)}},
        {"spring forward over 02:30",                          night, {make(Kind::daylightSaving, 3600), ticks(120)}},
        {"fall back over 02:30",                               autumn, {make(Kind::daylightSaving, -3600), ticks(120)}},
        {"a reminder gives way to the next day's",             at(22, 29, 0), {toTheReminder(), ticks(3), jumped(Kind::sleep, true, -10, 1), ticks(40)}},
        {"a countdown overtaken by two minutes",               at(22, 29, 0), {toTheReminder(), ticks(3), jumped(Kind::sleep, false, 300), ticks(5)}},
        {"the session ends",                                   at(12, 0, 0), {ticks(2), make(Kind::sessionEnd)}},
        {"the taskbar refuses icons for 10 s",                 at(12, 0, 0), {make(Kind::trayRefuses, 10), ticks(30)}},
        {"the taskbar refuses icons for 5 minutes",            at(12, 0, 0), {make(Kind::trayRefuses, 300), ticks(330), make(Kind::taskbarBack)}},
        {"minimised, closed, 退出",                            at(12, 0, 0), {make(Kind::trayClick, 1, 1), make(Kind::minimiseMain), make(Kind::trayClick, 1, 1), make(Kind::closeMain), make(Kind::menuQuit)}},
        {"开机自动运行 on and off, HKEY_LOCAL_MACHINE read-only", at(12, 0, 0), {make(Kind::autostartBox), make(Kind::menuAutostart), make(Kind::machineRootReadOnly, 1, 1), make(Kind::menuAutostart), make(Kind::autostartBox)}},
        {"the range check's box",                              at(12, 0, 0), {typed(0, FieldText{"30", 30, "out of range"}), make(Kind::leaveField), ticks(2), make(Kind::answerBox), typed(1, FieldText{"5e2", 500, "the README's 5e2"}), make(Kind::leaveField), make(Kind::answerBox)}},
    };
    // clang-format on
}

} // namespace tavmoor::simulation
