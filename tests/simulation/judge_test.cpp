// The judge itself, over small hand-made stand-ins of a program: one that
// keeps the promises passes, and each that breaks one is failed by the
// promise it breaks. The stand-ins know nothing of the program's code.
#include "simulation/judge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavmoor::simulation {
namespace {

// 2026-12-12 22:29:00, a minute before the set time 22:30.
constexpr std::int64_t kStart = 20799LL * 86400 + 22 * 3600 + 29 * 60;

// A program reduced to its reminder: it opens at `openSecond` of the
// minute before the set minute, its timer ticks every `periodMs`, each
// tick shows the count and takes one off it, and the tick that finds it
// spent asks for power-off (when `asks`) and closes the window.
struct StandIn {
    int countFrom = 28;
    int periodMs = 1000;
    int openSecond = 30;
    bool asks = true;
    bool asksAtOnce = false;     // asks for power-off as it starts
    bool loadsTwice = false;     // loads the reminder again a second after it opened
    std::optional<int> closedAt; // a person closes the reminder at this second of the minute before
    bool setMinuteAsks = true;   // the set minute asks, its reminder opened on time
};

template <typename Change>
StandIn standIn(Change change) {
    StandIn program;
    change(program);
    return program;
}

std::string twoDigits(int count) { return (count < 10 ? "0" : "") + std::to_string(count); }

FieldText number(const std::string& text, int value) { return FieldText{text, value, "plain"}; }

// Three minutes from 22:29:00 with the fields at 22:30, every second ticked.
std::optional<Verdict> judged(const StandIn& program) {
    Judge judge;
    judge.started(kStart, number("22", 22), number("30", 30));
    if (program.asksAtOnce) {
        judge.powerAsked(kStart, false);
    }
    judge.stepDone(kStart);
    bool open = false;
    bool warnedOnTime = false;
    std::int64_t openedAt = 0;
    int count = 0;
    int ms = 0;
    std::string label;
    for (std::int64_t t = kStart + 1; t < kStart + 180 && !judge.verdict(); ++t) {
        judge.second(t);
        const bool wasOpen = open;
        if (!open && openedAt == 0 && t == kStart + program.openSecond) {
            judge.reminderLoaded(false);
            judge.reminderOpened(t);
            open = true;
            warnedOnTime = program.openSecond == Judge::kWarningSecond;
            openedAt = t;
            count = program.countFrom;
            label = twoDigits(count);
        }
        if (program.setMinuteAsks && warnedOnTime && t >= kStart + 60 && t < kStart + 120) {
            judge.powerAsked(t, false);
        }
        if (wasOpen) {
            if (program.loadsTwice && t == openedAt + 1) {
                judge.reminderLoaded(true);
            }
            for (ms += 1000; open && ms >= program.periodMs; ms -= program.periodMs) {
                label = twoDigits(count);
                if (count > 0) {
                    --count;
                    continue;
                }
                if (program.asks) {
                    judge.powerAsked(t, false);
                }
                open = false;
                judge.reminderClosed();
            }
            judge.countShown(open ? std::optional{label} : std::nullopt);
        }
        if (open && program.closedAt && t == kStart + *program.closedAt) {
            open = false;
            judge.reminderClosed();
        }
        judge.stepDone(t);
    }
    return judge.verdict();
}

TEST(Judge, PassesAStandInThatKeepsThePromises) {
    const auto verdict = judged(StandIn{});
    EXPECT_FALSE(verdict) << verdict->promise << ": " << verdict->what;
}

TEST(Judge, PassesAReminderClosedEarlyWhenTheSetMinuteAsks) {
    const auto verdict = judged(standIn([](StandIn& p) { p.closedAt = 40; }));
    EXPECT_FALSE(verdict) << verdict->promise << ": " << verdict->what;
}

TEST(Judge, FailsStandInsThatBreakAPromise) {
    struct Case {
        const char* program;
        StandIn standIn;
        const char* promise;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"a 5-second count",          standIn([](StandIn& p) { p.countFrom = 5; }),   "it counts from 28, one step a second"},
        {"a 100 ms countdown",        standIn([](StandIn& p) { p.periodMs = 100; }),  "it counts from 28, one step a second"},
        {"a 2 s countdown",           standIn([](StandIn& p) { p.periodMs = 2000; }), "it counts from 28, one step a second"},
        {"a reminder at second 50",   standIn([](StandIn& p) { p.openSecond = 50; }), "the reminder opens at second 30 of the minute before"},
        {"no power-off ever",         standIn([](StandIn& p) { p.asks = false; p.setMinuteAsks = false; }), "it does its job"},
        {"a power-off at once",       standIn([](StandIn& p) { p.asksAtOnce = true; }), "never unwarned"},
        {"no reminder at all",        standIn([](StandIn& p) { p.openSecond = 90; p.setMinuteAsks = false; }), "the reminder opens at second 30 of the minute before"},
        {"the reminder loaded twice", standIn([](StandIn& p) { p.loadsTwice = true; }), "one reminder"},
        {"closed, and no set minute", standIn([](StandIn& p) { p.closedAt = 40; p.setMinuteAsks = false; }), "it does its job"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto verdict = judged(c.standIn);
        ASSERT_TRUE(verdict) << c.program << " passed the judge";
        EXPECT_EQ(verdict->promise, c.promise) << c.program << ": " << verdict->what;
    }
}

// A key held down at the reminder while the person comes back to the
// screen, then a fresh Space a second and a half later: a stand-in asks
// where it was made to.
struct KeyStandIn {
    int key = 0;                   // the key held across the wake: 0 Space, 1 Enter
    bool asksAtHeldRepeat = false; // its auto-repeat after the wake asks
    bool asksAtHeldRelease = false;
    bool freshSpaceAsks = true;
};

std::optional<Verdict> judgedKeys(const KeyStandIn& program) {
    Judge judge;
    judge.started(kStart, number("22", 22), number("30", 30));
    judge.stepDone(kStart);
    std::int64_t t = kStart + 30;
    judge.second(t);
    judge.reminderLoaded(false);
    judge.reminderOpened(t);
    judge.stepDone(t);
    judge.second(++t);
    judge.countShown("28");
    judge.stepDone(t);
    const auto step = [&](auto stroke, bool asks) {
        stroke();
        if (asks) {
            judge.powerAsked(t, false);
        }
        judge.stepDone(t);
    };
    step([&] { judge.keyDown(program.key, 1500); }, false);
    step([&] { judge.keyboardRetaken(true); }, false);
    step([&] { judge.keyRepeat(program.key); }, program.asksAtHeldRepeat);
    step([&] { judge.keyUp(program.key); }, program.asksAtHeldRelease);
    judge.second(++t);
    judge.countShown("27");
    judge.stepDone(t);
    step([&] { judge.keyDown(0, 1500); }, false);
    step([&] { judge.keyUp(0); }, program.freshSpaceAsks);
    return judge.verdict();
}

TEST(Judge, KeysHeldAcrossAWakePressNothingAndAFreshSpaceAsks) {
    for (const int key : {0, 1}) {
        const auto verdict = judgedKeys(KeyStandIn{.key = key});
        EXPECT_FALSE(verdict) << verdict->promise << ": " << verdict->what;
    }
    struct Case {
        const char* program;
        KeyStandIn standIn;
        const char* promise;
    };
    const char* const wake =
        "a key typed for another window, or to wake or light the screen, cannot power the computer off";
    // clang-format off
    const std::vector<Case> cases{
        {"Space held across the wake asks as it comes up", KeyStandIn{.asksAtHeldRelease = true}, wake},
        {"Enter held across the wake asks as it comes up", KeyStandIn{.key = 1, .asksAtHeldRelease = true}, wake},
        {"Space held across the wake asks as it repeats",  KeyStandIn{.asksAtHeldRepeat = true}, wake},
        {"Enter held across the wake asks as it repeats",  KeyStandIn{.key = 1, .asksAtHeldRepeat = true}, wake},
        {"a fresh Space after the wake asks nothing",      KeyStandIn{.freshSpaceAsks = false}, "a button asks at once"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto verdict = judgedKeys(c.standIn);
        ASSERT_TRUE(verdict) << c.program << " passed the judge";
        EXPECT_EQ(verdict->promise, c.promise) << c.program << ": " << verdict->what;
    }
}

// Nights of daylight saving, with the time set at 02:30. The clock is a
// count of seconds read as local time: in spring 02:00:00 reads 03:00:00, in
// autumn 03:00:00 reads 02:00:00 again and the hour repeats.
constexpr std::int64_t kNight = 20905LL * 86400; // 2027-03-28 00:00:00
constexpr std::int64_t kAt0230 = kNight + 2 * 3600 + 30 * 60;

// What a stand-in does at a second of the night: nothing, ask for
// power-off, or open a reminder (which then counts right and asks at 00).
enum class Act { nothing, ask, open };

struct Night {
    bool spring = true;
    std::int64_t actAt = 0; // the moment, as the clock reads it after the change
    Act act = Act::nothing;
};

// A reminder opened at `t`, counting from 28 a step a second; at 00 it
// asks (a refused request: the program goes on) and closes.
void countDown(Judge& judge, std::int64_t& t) {
    judge.reminderLoaded(false);
    judge.reminderOpened(t);
    judge.stepDone(t);
    for (int count = 28; count >= 0; --count) {
        judge.second(++t);
        if (count == 0) {
            judge.powerAsked(t, false);
            judge.reminderClosed();
            judge.countShown(std::nullopt);
        } else {
            judge.countShown(twoDigits(count));
        }
        judge.stepDone(t);
    }
}

std::optional<Verdict> judgedNight(const Night& night) {
    Judge judge;
    const std::int64_t change = night.spring ? kNight + 2 * 3600 : kNight + 3 * 3600;
    // Spring: from 01:59:50. Autumn: from 02:29:00, through the first 02:30
    // (its reminder asks at 00, refused), to 03:00:00, then the hour again.
    std::int64_t t = night.spring ? change - 10 : kAt0230 - 60;
    judge.started(t, number("02", 2), number("30", 30));
    judge.stepDone(t);
    bool changed = false;
    while (!judge.verdict() && (!changed || t < night.actAt + 120)) {
        judge.second(++t);
        if (t == change && !changed) {
            changed = true;
            t += night.spring ? 3600 : -3600;
            judge.clockMoved(t, "daylight saving");
            judge.second(t);
        }
        if (!night.spring && !changed && t == kAt0230 - Judge::kWarningSecond) {
            countDown(judge, t);
            continue;
        }
        if (changed && t == night.actAt && night.act == Act::ask) {
            judge.powerAsked(t, false);
        }
        if (changed && t == night.actAt && night.act == Act::open) {
            countDown(judge, t);
            continue;
        }
        judge.stepDone(t);
    }
    return judge.verdict();
}

TEST(Judge, KeepsItsPromisesThroughNightsOfDaylightSaving) {
    struct Case {
        const char* program;
        Night night;
        std::optional<const char*> promise; // none: it passes
    };
    const std::int64_t at0300 = kNight + 3 * 3600;
    // clang-format off
    const std::vector<Case> cases{
        // Spring: 02:30 never comes that night; nothing warns of it or asks.
        {"spring, quiet",                       {true, at0300, Act::nothing}, std::nullopt},
        {"spring, asks at 03:00",               {true, at0300, Act::ask},     "never unwarned"},
        {"spring, a reminder at 03:00",         {true, at0300, Act::open},    "never at a time nobody set"},
        // Autumn: 02:30 comes twice by the clock, one occurrence as the
        // judge reads it (the date and time the clock shows): warned and
        // asked for once, it is not warned of again.
        {"autumn, quiet in the hour repeated",  {false, kAt0230 + 60, Act::nothing}, std::nullopt},
        {"autumn, a second reminder",           {false, kAt0230 - 30, Act::open},    "one reminder"},
        {"autumn, asks again at 02:30",         {false, kAt0230, Act::ask},          std::nullopt},
        {"autumn, asks at 02:45",               {false, kAt0230 + 900, Act::ask},    "never unwarned"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto verdict = judgedNight(c.night);
        if (!c.promise) {
            EXPECT_FALSE(verdict) << c.program << ": " << verdict->promise << ": " << verdict->what;
            continue;
        }
        ASSERT_TRUE(verdict) << c.program << " passed the judge";
        EXPECT_EQ(verdict->promise, *c.promise) << c.program << ": " << verdict->what;
    }
}

// A late reminder closed by its close box or Esc: started at 22:30:10,
// inside the set minute, the stand-in opens the reminder at once; a person
// closes it `closedAfter` seconds later; from `asksAt` seconds after the
// opening it asks on every second, if at all, until two minutes after the
// set minute began.
struct LateCloseStandIn {
    int closedAfter = 3;
    std::optional<int> asksAt = Judge::kCountSeconds + 1;
    std::optional<int> sleepsAfter;  // the machine sleeps this many seconds after the opening ...
    std::int64_t wakesAt = 0;        // ... and wakes at this moment
    std::optional<int> cancelsAfter; // 取消关机 instead of the close box
    bool asksPastOver = false;       // asks on even two minutes after the set minute began
};

std::optional<Verdict> judgedLateClose(const LateCloseStandIn& program) {
    Judge judge;
    std::int64_t t = kStart + 70;
    judge.started(t, number("22", 22), number("30", 30));
    judge.reminderLoaded(false);
    judge.reminderOpened(t);
    judge.stepDone(t);
    int ticked = 0;
    bool open = true;
    while (!judge.verdict() && t < kStart + 240) {
        if (program.sleepsAfter && ticked == *program.sleepsAfter) {
            t = program.wakesAt;
            judge.clockMoved(t, "a sleep");
        }
        judge.second(++t);
        ++ticked;
        if (open) {
            judge.countShown(twoDigits(std::min(Judge::kCountFrom, Judge::kCountSeconds - ticked)));
        }
        if (open && program.cancelsAfter && ticked == *program.cancelsAfter) {
            judge.stopped("取消关机");
            return judge.verdict();
        }
        if (open && ticked == program.closedAfter) {
            open = false;
            judge.reminderClosed();
            judge.reminderClosedByPerson();
        }
        const bool over = t >= kStart + 60 + Judge::kOverAfter;
        if (!open && program.asksAt && ticked >= *program.asksAt && (!over || program.asksPastOver)) {
            judge.powerAsked(t, false);
        }
        judge.stepDone(t);
    }
    return judge.verdict();
}

TEST(Judge, HoldsALateReminderClosedByThePersonToItsCountsEnd) {
    struct Case {
        const char* program;
        LateCloseStandIn standIn;
        std::optional<const char*> promise; // none: it passes
    };
    const auto late = [](auto change) {
        LateCloseStandIn program;
        change(program);
        return program;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"asks on the tick after 00",       LateCloseStandIn{}, std::nullopt},
        {"asks at 00",                      late([](auto& p) { p.asksAt = Judge::kCountSeconds; }), std::nullopt},
        {"closed as 01 showed",             late([](auto& p) { p.closedAfter = 28; }), std::nullopt},
        {"cancels on a late close",         late([](auto& p) { p.asksAt.reset(); }), "closing a late reminder cancels nothing"},
        {"asks a second too early",         late([](auto& p) { p.asksAt = Judge::kCountSeconds - 1; }), "a closed late reminder asks no sooner than its count's end"},
        {"asks as it is closed",            late([](auto& p) { p.asksAt = 3; }), "a closed late reminder asks no sooner than its count's end"},
        {"asks two seconds after 00",       late([](auto& p) { p.asksAt = Judge::kCountSeconds + 2; }), "closing a late reminder cancels nothing"},
        // 30 s by the wall clock, its count held back by a 30 s sleep.
        {"by the wall clock after a short sleep", late([](auto& p) { p.sleepsAfter = 10; p.wakesAt = kStart + 70 + 40; p.asksAt = 11; }),
                                            "a closed late reminder asks no sooner than its count's end"},
        {"a sleep past the occurrence, quiet", late([](auto& p) { p.sleepsAfter = 10; p.wakesAt = kStart + 60 + 120; p.asksAt.reset(); }), std::nullopt},
        {"a sleep past the occurrence, asks", late([](auto& p) { p.sleepsAfter = 10; p.wakesAt = kStart + 60 + 120; p.asksPastOver = true; }), "never unwarned"},
        {"取消关机, quiet",                  late([](auto& p) { p.cancelsAfter = 3; p.asksAt.reset(); }), std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto verdict = judgedLateClose(c.standIn);
        if (!c.promise) {
            EXPECT_FALSE(verdict) << c.program << ": " << verdict->promise << ": " << verdict->what;
            continue;
        }
        ASSERT_TRUE(verdict) << c.program << " passed the judge";
        EXPECT_EQ(verdict->promise, *c.promise) << c.program << ": " << verdict->what;
    }
}

// A save of 07:15 over 22:30 cut off by a crash: a start that shows either
// pair passes; one that shows the new hour with the old minute, or the
// reverse, or a field emptied, fails.
TEST(Judge, FailsAStartThatShowsHalfOfASaveCutOffByACrash) {
    struct Case {
        std::string hour;
        std::string minute;
        bool passes;
    };
    const std::vector<Case> cases{
        {"22", "30", true}, {"07", "15", true}, {"07", "30", false}, {"22", "15", false}, {"", "30", false},
    };
    for (const auto& c : cases) {
        Judge judge;
        const FieldText before[2] = {{"22", 22, "plain"}, {"30", 30, "plain"}};
        const FieldText typed[2] = {{"07", 7, "leading zero"}, {"15", 15, "plain"}};
        judge.saveCutOff(before[0], before[1], typed[0], typed[1]);
        const bool typedShown = judge.loadedAfterCutOff(c.hour, c.minute);
        EXPECT_EQ(typedShown, c.hour == "07" && c.minute == "15") << c.hour << ":" << c.minute;
        if (c.passes) {
            EXPECT_FALSE(judge.verdict()) << c.hour << ":" << c.minute << ": " << judge.verdict()->what;
        } else {
            ASSERT_TRUE(judge.verdict()) << c.hour << ":" << c.minute << " passed the judge";
            EXPECT_EQ(judge.verdict()->promise, "both fields or neither");
        }
    }
}

} // namespace
} // namespace tavmoor::simulation
