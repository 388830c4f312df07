/*
 * Builds the RapidCheck generators for a simulated world's start and for each event after it. A
 * field text is drawn as an hour or minute value plus a form number, and `written` turns the pair
 * into GBK bytes together with the number a person reads from them, so expectations never come
 * from the program under test. startGen draws nine starts in ten from dayStartGen, which puts the
 * clock shortly before the time its drawn texts set, and one in ten from nightStartGen, around a
 * daylight-saving hour. eventGen mixes weighted event kinds, with runs of ticks the most frequent
 * at 60 of 202.
 */
#include "simulation/generators.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

namespace tavmoor::simulation {
namespace {

using rc::Gen;
namespace gen = rc::gen;

// Plain ASCII digits, used by every form below and by fullWidth.
std::string decimal(int value) { return std::to_string(value); }

// Full-width digits, as a Chinese input method types them (GBK A3 B0..B9).
std::string fullWidth(int value) {
    // Each ASCII digit becomes two bytes: the lead byte 0xa3, then 0xb0 plus the digit's value. So
    // 12 gives four bytes.
    std::string text;
    for (const char digit : decimal(value)) {
        text += '\xa3';
        text += static_cast<char>(0xb0 + (digit - '0'));
    }
    return text;
}

// A number below 0 sets no time, even one whose whole part is 0: "-0.5"
// means -1 here, a time no field sets. "-0" is 0.
FieldText negative(int value) {
    // The generators only pass values of 0 or more, so `value % 9` and `value % 6` stay
    // non-negative. Example: value 7 picks case 1 (7 % 6) with digit 8 (1 + 7 % 9), giving "-8"
    // read as -8.
    const std::string digit = decimal(1 + value % 9);
    switch (value % 6) {
    case 0: return FieldText{"-0", 0, "negative zero"};
    case 1: return FieldText{"-" + digit, -(1 + value % 9), "negative"};
    case 2: return FieldText{"-0.5", -1, "negative fraction"};
    case 3: return FieldText{" -" + digit + " ", -(1 + value % 9), "negative, with spaces"};
    case 4: return FieldText{" -0.5", -1, "negative fraction, with a space"};
    default: return FieldText{" -0 ", 0, "negative zero, with spaces"};
    }
}

// The README's own examples of written forms: "1e1" in the hour is 10 and
// "7.5" is 7; "23.99999999" in the hour and "5e2" in the minute are refused.
FieldText readmeExample(int which, int bound) {
    // `which` comes from `value % 3`, so each of the three examples is equally reachable. `bound`
    // decides whether the third one is the hour's or the minute's.
    if (which == 0) {
        return FieldText{"1e1", 10, "the README's 1e1"};
    }
    if (which == 1) {
        return FieldText{"7.5", 7, "the README's 7.5"};
    }
    return bound == 24 ? FieldText{"23.99999999", 24, "the README's 23.99999999"}
                       : FieldText{"5e2", 500, "the README's 5e2"};
}

// `form` selects how `value` is written, and the second member is what the text means to a person.
// `bound` is 24 for the hour and 60 for the minute, and only the bound-based forms use it.
FieldText written(int form, int value, int bound) {
    // Builds the FieldText in one place so each case below reads as text, meaning, label.
    const auto text = [](std::string gbk, std::optional<int> number, const char* form) {
        return FieldText{std::move(gbk), number, form};
    };
    switch (form) {
    case 0: return text(decimal(value), value, "plain");
    case 1: return text(value < 10 ? "0" + decimal(value) : "0" + decimal(value), value, "leading zero");
    case 2: return text(" " + decimal(value), value, "leading space");
    case 3: return text(fullWidth(value), value, "full-width");
    // An empty field holds no number, so its reading is nullopt rather than 0. Judge::setTime
    // later turns a missing hour into hour 0.
    case 4: return text("", std::nullopt, "empty");
    case 5: return text(value % 2 == 0 ? "ab" : "\xca\xb1", std::nullopt, "letters"); // 时
    // Trailing letters stop the reading, so the digits in front still count as the number.
    case 6: return text(decimal(value) + "ab", value, "trailing letters");
    case 7: return text("0000000" + decimal(value), value, "too long");
    // Eleven nines overflow int. The expected reading is recorded as int's largest value, which is
    // out of range for both fields either way.
    case 8: return text("99999999999", 2147483647, "too long, beyond int");
    // Always at or past the bound, by up to 39. Example: minute 59 gives 60 + 19 = 79.
    case 9: return text(decimal(bound + value % 40), bound + value % 40, "out of range");
    case 10: return negative(value);
    case 11: return text("+" + decimal(value), value, "plus sign");
    case 12: return text(decimal(value) + ".5", value, "decimal");
    case 13: return text("\xa1\xa1" + decimal(value), value, "ideographic space");
    // Read whole, as the range check reads them: within 1e-7 of the bound
    // counts as the bound, and an exponent scales the number. Out of range,
    // they set nothing.
    case 14: return text(decimal(bound - 1) + ".99999999", bound, "just below the bound");
    // The exponent multiplies the value: 7 gives "7e2", read as 700.
    case 15: return text(decimal(value) + "e2", value * 100, "with an exponent");
    // Integer division keeps the whole part: 45 gives "45e-1", which is 4.5, read as 4.
    case 16: return text(decimal(value) + "e-1", value / 10, "with a negative exponent");
    case 17: return readmeExample(value % 3, bound);
    case 18: return text("\t" + decimal(value), value, "a tab before");
    case 19: return text(decimal(value) + "  ", value, "trailing spaces");
    default: return text(decimal(value), value, "plain");
    }
}

// The edges of the day come often: the minutes around midnight and the last hour.
Gen<int> hourGen() {
    // inRange is half-open, so the last entry adds hours 24 to 59, which no hour field accepts. It
    // has weight 1 of 15.
    return gen::weightedOneOf<int>({{3, gen::just(0)},
                                    {3, gen::just(23)},
                                    {2, gen::just(22)},
                                    {1, gen::just(1)},
                                    {5, gen::inRange(0, 24)},
                                    {1, gen::inRange(24, 60)}});
}

Gen<int> minuteGen() {
    // The fixed picks weigh 8 of 13, so 0 and 59, the minutes at an hour's edges, appear far more
    // often than uniform drawing would give.
    return gen::weightedOneOf<int>(
        {{3, gen::just(0)}, {3, gen::just(59)}, {1, gen::just(1)}, {1, gen::just(30)}, {5, gen::inRange(0, 60)}});
}

// Plain digits most often; next the forms that read as the same number as
// the plain digits (a leading zero or space), where two readings of one
// field would part; then every other form.
Gen<int> formGen() {
    // Weights 20:6:6. inRange(1, 20) stops at 19, so every drawn form is one of the cases written
    // handles by name.
    return gen::weightedOneOf<int>({{20, gen::just(0)}, {6, gen::element(1, 2, 13, 18, 19)}, {6, gen::inRange(1, 20)}});
}

// A settings file as a text editor leaves it: mostly as Tavmoor wrote it,
// sometimes with a line break at the end.
Gen<FieldText> fileTextGen(int field) {
    // One draw in four asks for a trailing CRLF. An empty text stays empty, so an empty file never
    // becomes a lone line break.
    return gen::map(gen::pair(fieldTextGen(field), gen::weightedElement<bool>({{3, false}, {1, true}})),
                    [](std::pair<FieldText, bool> drawn) {
                        if (drawn.second && !drawn.first.gbk.empty()) {
                            drawn.first.gbk += "\r\n";
                            drawn.first.form += ", a line break at the end";
                        }
                        return drawn.first;
                    });
}

// Days since 1970-01-01 for a civil date, through the C++20 chrono calendar. Multiplied by 86400,
// this is the clock at midnight of that day.
std::int64_t daysFromCivil(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

// Seconds into a day that come before the set time by `ahead` (wrapping).
std::int64_t secondsBefore(int hour, int minute, int ahead) {
    // The double modulo keeps the result in [0, 86400) even when `ahead` pushes it before midnight
    // or is negative. Example: 00:00 with ahead 30 gives ((0 - 30) % 86400 + 86400) % 86400 =
    // 86370, which is 23:59:30 of the day before.
    constexpr std::int64_t kDay = 86400;
    return ((hour * 3600 + minute * 60 - ahead) % kDay + kDay) % kDay;
}

Gen<Jump> jumpGen(bool backToo) {
    // Anchored jumps land relative to the set minute's start. Weighted offsets favour the half
    // minute before it, the minute itself and the minute after, and each is placed 0, 1 or 2 days
    // later in proportion 3:2:1.
    const Gen<Jump> anchored = gen::mapcat(gen::weightedOneOf<std::int64_t>(
                                               {{3, gen::inRange<std::int64_t>(-30, 0)},   // the warning half minute
                                                {3, gen::inRange<std::int64_t>(0, 60)},    // the set minute
                                                {2, gen::inRange<std::int64_t>(60, 120)},  // the minute after
                                                {1, gen::inRange<std::int64_t>(-40, -30)}, // just before the warning
                                                {1, gen::inRange<std::int64_t>(-600, 600)}}),
                                           [](std::int64_t offset) {
                                               return gen::map(gen::weightedElement<int>({{3, 0}, {2, 1}, {1, 2}}),
                                                               [offset](int days) {
                                                                   return Jump{true, offset, days};
                                                               });
                                           });
    // Unanchored jump sizes run from one second to three days. inRange's upper bounds are
    // exclusive, hence the +1 on the last two.
    const Gen<std::int64_t> forward = gen::weightedOneOf<std::int64_t>(
        {{2, gen::inRange<std::int64_t>(1, 120)},
         {2, gen::inRange<std::int64_t>(120, 7200)},
         {2, gen::inRange<std::int64_t>(7200, 86401)},
         {1, gen::inRange<std::int64_t>(86400, 3 * 86400 + 1)}});
    // When `backToo` is set, a coin flip turns the jump backwards, capped at one day: a drawn
    // 200000 s becomes -86400. Sleep passes false, so its clock only moves forward.
    const Gen<Jump> plain = gen::map(gen::pair(forward, gen::arbitrary<bool>()), [backToo](const auto& drawn) {
        const std::int64_t seconds = backToo && drawn.second ? -std::min<std::int64_t>(drawn.first, 86400)
                                                             : drawn.first;
        return Jump{false, seconds, 0};
    });
    return gen::weightedOneOf<Jump>({{3, anchored}, {2, plain}});
}

// Every other member keeps Event's defaults: count 1, field, ms and refused 0, no jump and an
// empty text.
Event simple(Kind kind) {
    Event event;
    event.kind = kind;
    return event;
}

Gen<Event> just(Kind kind) { return gen::just(simple(kind)); }

} // namespace

rc::Gen<FieldText> fieldTextGen(int field) {
    // Field 0 is the hour. Its values come from hourGen and must stay below 24, while the minute's
    // must stay below 60.
    const int bound = field == 0 ? 24 : 60;
    return gen::map(gen::pair(formGen(), field == 0 ? hourGen() : minuteGen()),
                    [bound](const auto& drawn) { return written(drawn.first, drawn.second, bound); });
}

namespace {

// A night of daylight saving: started within half an hour before 02:00 or
// 03:00, with a time set in or around the hour that is skipped or repeated.
Gen<Start> nightStartGen() {
    // Hour 2 weighs four times as much as 1 or 3, so the set time falls most often inside the hour
    // that is skipped or repeated.
    const Gen<FieldText> hour = gen::map(gen::pair(formGen(), gen::weightedElement<int>({{1, 1}, {4, 2}, {1, 3}})),
                                         [](const std::pair<int, int>& drawn) {
                                             return written(drawn.first, drawn.second, 24);
                                         });
    const auto day = gen::element(daysFromCivil(2027, 3, 28), daysFromCivil(2027, 10, 31));
    // The tuple holds: hour text, minute text, one of two fixed days, the hour the clock moves at
    // (2 or 3), and a lead of 1 to 1800 seconds.
    return gen::map(gen::tuple(hour, fileTextGen(1), day, gen::element(2, 3), gen::inRange(1, 1801)),
                    [](const auto& drawn) {
                        Start start;
                        start.hour = std::get<0>(drawn);
                        start.minute = std::get<1>(drawn);
                        // Example: hour 3 and a lead of 1800 give 3 * 3600 - 1800 = 9000 s into
                        // the day, which is 02:30:00. filesMissing, autostart and firstTicks keep
                        // their defaults on these nights.
                        start.clock = std::get<2>(drawn) * 86400 + std::get<3>(drawn) * 3600 - std::get<4>(drawn);
                        return start;
                    });
}

Gen<Start> dayStartGen() {
    // mapcat is needed because the clock's time of day depends on the two texts already drawn.
    return gen::mapcat(gen::pair(fileTextGen(0), fileTextGen(1)), [](const std::pair<FieldText, FieldText>& texts) {
        // A missing or out-of-range number counts as 0 here, only to place the clock. So "ab" :
        // "79" aims the start at midnight.
        const auto within = [](const std::optional<int>& number, int bound) {
            return number && *number >= 0 && *number < bound ? *number : 0;
        };
        const int hour = within(texts.first.number, 24);
        const int minute = within(texts.second.number, 60);
        // Weighted toward one ordinary day, with a year's last day, a day before a leap day, and a
        // day before a daylight-saving change drawn less often.
        const auto day = gen::weightedElement<std::int64_t>({{6, daysFromCivil(2026, 12, 12)},
                                                             {2, daysFromCivil(2026, 12, 31)},
                                                             {1, daysFromCivil(2028, 2, 28)},
                                                             {1, daysFromCivil(2027, 3, 27)}});
        // Mostly a few minutes before the set time, so the first run of
        // ticks crosses its warning; sometimes any time of day.
        const auto timeOfDay = gen::weightedOneOf<std::int64_t>(
            {{6, gen::map(gen::inRange(-90, 300),
                          [hour, minute](int ahead) { return secondsBefore(hour, minute, ahead); })},
             {2, gen::inRange<std::int64_t>(0, 86400)}});
        // Zero sits both inside the range and as its own pick, so starting straight into events is
        // more frequent.
        const auto firstTicks = gen::weightedOneOf<int>({{4, gen::inRange(0, 400)}, {1, gen::just(0)}});
        // Tuple slots map to clock day, time of day, files missing (1 draw in 10), autostart (a
        // fair coin) and first ticks.
        return gen::map(gen::tuple(day, timeOfDay, gen::weightedElement<int>({{9, 0}, {1, 1}}), gen::arbitrary<bool>(),
                                   firstTicks),
                        [texts](const auto& drawn) {
                            Start start;
                            // The clock is the day's midnight plus the chosen second of that day,
                            // so this start lands on the fixed date drawn above.
                            start.clock = std::get<0>(drawn) * 86400 + std::get<1>(drawn);
                            start.hour = texts.first;
                            start.minute = texts.second;
                            start.filesMissing = std::get<2>(drawn) == 1;
                            start.autostart = std::get<3>(drawn);
                            start.firstTicks = std::get<4>(drawn);
                            return start;
                        });
    });
}

} // namespace

// Nine starts in ten are ordinary days; the tenth is a daylight-saving night.
rc::Gen<Start> startGen() { return gen::weightedOneOf<Start>({{9, dayStartGen()}, {1, nightStartGen()}}); }

rc::Gen<Event> eventGen() {
    // Tuple slots are the run length, reminderTicksFirst (1 in 4), untilReminder (1 in 3) and
    // lateTick (nonzero 1 in 9, from 1 to 39). A lateTick beyond `count` falls on no second of the
    // run.
    const Gen<Event> ticks = gen::map(
        gen::tuple(
            gen::weightedOneOf<int>(
                {{3, gen::just(1)}, {3, gen::inRange(2, 11)}, {4, gen::inRange(20, 121)}, {1, gen::inRange(121, 401)}}),
            gen::weightedElement<bool>({{3, false}, {1, true}}), gen::weightedElement<bool>({{2, false}, {1, true}}),
            gen::weightedOneOf<int>({{8, gen::just(0)}, {1, gen::inRange(1, 40)}})),
        [](const std::tuple<int, bool, bool, int>& drawn) {
            Event event = simple(Kind::ticks);
            event.count = std::get<0>(drawn);
            event.reminderTicksFirst = std::get<1>(drawn);
            event.untilReminder = std::get<2>(drawn);
            event.lateTick = std::get<3>(drawn);
            return event;
        });
    // `backToo` separates sleep from clockSet: only a clock set by hand or by a time sync may go
    // back.
    const auto jumping = [](Kind kind, bool backToo) {
        return gen::map(jumpGen(backToo), [kind](const Jump& jump) {
            Event event = simple(kind);
            event.jump = jump;
            return event;
        });
    };
    // The sign of `count` picks the direction: +3600 is the spring change, where 02:00 reads as
    // 03:00, and -3600 is the autumn change.
    const Gen<Event> daylight = gen::map(gen::element(3600, -3600), [](int shift) {
        Event event = simple(Kind::daylightSaving);
        event.count = shift;
        return event;
    });
    const Gen<Event> typing = gen::mapcat(gen::inRange(0, 2), [](int field) {
        return gen::map(fieldTextGen(field), [field](const FieldText& text) {
            Event event = simple(Kind::type);
            event.field = field;
            event.text = text;
            return event;
        });
    });
    // A save's steps on disk number about a dozen; a crash after any of them.
    const Gen<Event> saveCrash = gen::map(gen::inRange(0, 16), [](int steps) {
        Event event = simple(Kind::saveCrash);
        event.count = steps;
        return event;
    });
    // Four saves in eleven refuse at least one file: 1 refuses 1.txt, 2 refuses 2.txt, and 3
    // refuses both.
    const Gen<Event> save = gen::map(gen::weightedElement<int>({{8, 0}, {1, 1}, {1, 2}, {1, 3}}), [](int refused) {
        Event event = simple(Kind::save);
        event.refused = refused;
        return event;
    });
    const Gen<Event> key = gen::map(gen::pair(gen::inRange(0, 2), gen::inRange(0, 1000)), [](const auto& drawn) {
        Event event = simple(Kind::key);
        event.field = drawn.first;
        event.ms = drawn.second;
        return event;
    });
    const Gen<Event> activate = gen::map(gen::pair(gen::inRange(0, 3), gen::inRange(0, 1000)), [](const auto& drawn) {
        Event event = simple(Kind::activate);
        event.field = drawn.first;
        event.ms = drawn.second;
        return event;
    });
    // Field 1 is left, 2 double and 3 right, weighted 3:1:2. Field 0 is never drawn for the tray.
    const Gen<Event> tray = gen::map(gen::weightedElement<int>({{3, 1}, {1, 2}, {2, 3}}), [](int button) {
        Event event = simple(Kind::trayClick);
        event.field = button;
        return event;
    });
    const Gen<Event> refusePower = gen::map(gen::inRange(1, 121), [](int seconds) {
        Event event = simple(Kind::refusePower);
        event.count = seconds;
        return event;
    });
    // Most faults last one load; some the next load too.
    const Gen<Event> refuseReminder = gen::map(gen::weightedElement<int>({{3, 1}, {1, 2}}), [](int loads) {
        Event event = simple(Kind::refuseReminder);
        event.count = loads;
        return event;
    });
    // The count label most often: the count starts from its text.
    const Gen<Event> refuseControl = gen::map(gen::weightedOneOf<int>({{3, gen::just(4)}, {2, gen::inRange(0, 5)}}),
                                              [](int control) {
                                                  Event event = simple(Kind::refuseControl);
                                                  event.field = control;
                                                  return event;
                                              });
    // A taskbar that refuses icons mostly for a short while, sometimes
    // longer than the tray icon's retries last.
    const Gen<Event> trayRefuses =
        gen::map(gen::weightedOneOf<int>({{3, gen::inRange(1, 21)}, {1, gen::inRange(21, 401)}}), [](int seconds) {
            Event event = simple(Kind::trayRefuses);
            event.count = seconds;
            return event;
        });
    // Field 1 takes away write access to HKEY_LOCAL_MACHINE, and 0 gives it back.
    const Gen<Event> machineRoot = gen::map(gen::inRange(0, 2), [](int readOnly) {
        Event event = simple(Kind::machineRootReadOnly);
        event.field = readOnly;
        return event;
    });
    // Shared by keyDown, keyRepeat and keyUp. Space (field 0) is drawn three times as often as
    // Enter.
    const auto stroke = [](Kind kind) {
        return gen::map(gen::pair(gen::weightedElement<int>({{3, 0}, {1, 1}}), gen::inRange(0, 1000)),
                        [kind](const auto& drawn) {
                            Event event = simple(kind);
                            event.field = drawn.first;
                            event.ms = drawn.second;
                            return event;
                        });
    };
    const Gen<Event> returnToScreen = gen::map(gen::pair(gen::inRange(0, 3), gen::inRange(0, 1000)),
                                               [](const auto& drawn) {
                                                   Event event = simple(Kind::returnToScreen);
                                                   event.field = drawn.first;
                                                   event.ms = drawn.second;
                                                   return event;
                                               });
    // Weights add up to 202. Ticks take 60 so that time moves between most other events, while
    // rare faults and window actions carry weight 1 or 2 each.
    return gen::weightedOneOf<Event>({
        {60, ticks},
        {12, jumping(Kind::sleep, false)},
        {8, jumping(Kind::clockSet, true)},
        {3, daylight},
        {16, typing},
        {6, just(Kind::leaveField)},
        {6, just(Kind::answerBox)},
        {8, save},
        {8, just(Kind::restart)},
        {4, just(Kind::powerOffNow)},
        {2, just(Kind::cancel)},
        {4, just(Kind::closeBox)},
        {4, just(Kind::escape)},
        {6, key},
        {5, activate},
        {1, just(Kind::mainPowerOff)},
        {1, just(Kind::mainRestart)},
        {2, just(Kind::closeMain)},
        {2, just(Kind::minimiseMain)},
        {6, tray},
        {4, just(Kind::menuShowHide)},
        {2, just(Kind::menuAutostart)},
        {1, just(Kind::menuQuit)},
        {2, just(Kind::autostartBox)},
        {1, just(Kind::sessionEnd)},
        {2, just(Kind::taskbarBack)},
        {2, refuseReminder},
        {2, refuseControl},
        {2, just(Kind::refuseTimer)},
        {2, refusePower},
        {1, just(Kind::refuseStart)},
        {2, trayRefuses},
        {1, machineRoot},
        {4, stroke(Kind::keyDown)},
        {1, stroke(Kind::keyRepeat)},
        {4, stroke(Kind::keyUp)},
        {3, returnToScreen},
        {1, saveCrash},
        {1, just(Kind::saveUnreadable)},
    });
}

} // namespace tavmoor::simulation
