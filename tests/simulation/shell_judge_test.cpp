// The shell judge over hand-made stand-ins: a run that keeps the window,
// tray, range check, 开机自动运行, screen reader and ending promises passes,
// and each stand-in that breaks one is failed by the promise it breaks.
// The stand-ins know nothing of the program's code.
#include "simulation/shell_judge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavmoor::simulation {
namespace {

using End = ShellJudge::End;

constexpr std::int64_t kStart = 20799LL * 86400 + 22 * 3600; // 2026-12-12 22:00:00

std::string twoDigits(int count) { return (count < 10 ? "0" : "") + std::to_string(count); }

// What a stand-in does differently from a program that keeps its promises.
struct StandIn {
    bool minimiseStaysOnScreen = false;
    bool closeBoxLosesTheIcon = false;
    bool noBoxFor24To59 = false; // hours from 24 to 59 pass the range check
    bool boxForAccepted = false; // a box for 23.5 too
    bool boxTwice = false;       // two boxes for a refused entry
    bool marksStayOff = false;   // switching on stores the value but leaves the marks
    bool switchOffLeavesUserValue = false;
    bool warningUnread = false;
    bool countReadEverySecond = false;
    bool countSilentAt = false; // 10 not read out
    bool holdsSessionEnd = false;
    bool exitsOnItsOwn = false; // ends with nobody asking, after the reminder
    bool quitLeavesIcon = false;
    bool quitGoesOn = false;
    bool quitCode1 = false;
    bool retriesWithoutEnd = false; // a refused icon tried every second
    bool neverRetries = false;
};

ShellView shown(bool hidden) {
    ShellView view;
    view.mainThere = true;
    view.mainShown = !hidden;
    view.trayIcon = true;
    return view;
}

// A day of the stand-in: shown from the tray, minimised, closed; the hour
// field left holding 30, 23.5 and "abc"; 开机自动运行 on, then off; a
// refused tray icon for 10 s; a reminder counting down; the session's end
// asked (and cancelled by another program); then 退出.
std::optional<ShellVerdict> judged(const StandIn& p) {
    ShellJudge judge;
    std::int64_t t = kStart;
    ShellView view = shown(true);
    const auto step = [&](bool ticksOnly) {
        if (ticksOnly) {
            judge.second();
        }
        judge.check(++t, view, ticksOnly);
        return judge.verdict().has_value();
    };
    judge.started();
    if (step(true)) {
        return judge.verdict();
    }
    view.mainShown = true;
    judge.hideAsked("minimise");
    view.mainShown = p.minimiseStaysOnScreen;
    if (step(false)) {
        return judge.verdict();
    }
    view.mainShown = true;
    judge.hideAsked("the close box");
    view.mainShown = false;
    view.trayIcon = !p.closeBoxLosesTheIcon;
    if (step(false)) {
        return judge.verdict();
    }
    view.trayIcon = true;
    judge.fieldLeft(0, FieldText{"30", 30, "out of range"}, p.noBoxFor24To59 ? 0 : p.boxTwice ? 2 : 1);
    judge.fieldLeft(0, FieldText{"23.5", 23, "decimal"}, p.boxForAccepted ? 1 : 0);
    judge.fieldLeft(0, FieldText{"abc", std::nullopt, "letters"}, 0);
    judge.fieldLeft(1, FieldText{"23.99999999", 23, "plain"}, 0);
    if (step(false)) {
        return judge.verdict();
    }
    judge.autostartSwitched(true);
    view.runValue[0] = true;
    view.boxChecked = view.itemChecked = !p.marksStayOff;
    if (step(false)) {
        return judge.verdict();
    }
    judge.autostartSwitched(false);
    view.runValue[0] = false;
    view.runValue[1] = p.switchOffLeavesUserValue;
    view.boxChecked = view.itemChecked = p.switchOffLeavesUserValue;
    if (step(false)) {
        return judge.verdict();
    }
    // The taskbar back, refusing icons for 10 s; retried every 5 s, or
    // every second, or never.
    judge.trayRefused(10);
    const std::int64_t refusedUntil = t + 10;
    view.trayIcon = false;
    for (int s = 0; s < 90; ++s) {
        view.trayRefusing = t < refusedUntil;
        const bool tries = !p.neverRetries && (p.retriesWithoutEnd ? s % 1 == 0 : s % 5 == 0) && !view.trayIcon;
        if (tries) {
            ++view.trayAdds;
            view.trayIcon = !view.trayRefusing && !p.retriesWithoutEnd;
        }
        if (step(true)) {
            return judge.verdict();
        }
    }
    view.trayIcon = true;
    judge.reminderOpened("28", !p.warningUnread, true);
    judge.countShown("28", false);
    for (int count = 27; count >= 0; --count) {
        const bool read = p.countReadEverySecond || count == 20 || (count == 10 && !p.countSilentAt) ||
                          (count >= 1 && count <= 5);
        judge.countShown(twoDigits(count), read);
        if (step(true)) {
            return judge.verdict();
        }
    }
    if (p.exitsOnItsOwn) {
        judge.ended("it ended itself", 0, false);
        return judge.verdict();
    }
    judge.endAsked(End::sessionEnd);
    judge.sessionEndAnswered(!p.holdsSessionEnd);
    if (step(false)) {
        return judge.verdict();
    }
    judge.endAsked(End::quit);
    if (p.quitGoesOn) {
        judge.wentOn();
        return judge.verdict();
    }
    judge.ended("it ended itself", p.quitCode1 ? 1 : 0, p.quitLeavesIcon);
    return judge.verdict();
}

template <typename Change>
StandIn standIn(Change change) {
    StandIn program;
    change(program);
    return program;
}

TEST(ShellJudge, PassesAStandInThatKeepsThePromises) {
    const auto verdict = judged(StandIn{});
    EXPECT_FALSE(verdict) << verdict->promise << ": " << verdict->what;
}

TEST(ShellJudge, FailsStandInsThatBreakAPromise) {
    struct Case {
        const char* program;
        StandIn standIn;
        const char* promise;
    };
    const char* hides = "minimise and the close box hide the main window to the tray";
    const char* box = "the range check's box shows once for each refused departure, and for no other";
    const char* reader = "a screen reader hears the count at 20, 10 and each of the last five seconds";
    const char* ends = "only 取消关机, 退出 or a session end end the program";
    // clang-format off
    const std::vector<Case> cases{
        {"minimise leaves the window",     standIn([](StandIn& p) { p.minimiseStaysOnScreen = true; }), hides},
        {"the close box loses the icon",   standIn([](StandIn& p) { p.closeBoxLosesTheIcon = true; }),  hides},
        {"hour 30 passes",                 standIn([](StandIn& p) { p.noBoxFor24To59 = true; }),        box},
        {"23.5 shows the box",             standIn([](StandIn& p) { p.boxForAccepted = true; }),        box},
        {"two boxes",                      standIn([](StandIn& p) { p.boxTwice = true; }),              box},
        {"marks left off",                 standIn([](StandIn& p) { p.marksStayOff = true; }),          "the check box and the menu item show whether a Run value exists"},
        {"a user Run value left",          standIn([](StandIn& p) { p.switchOffLeavesUserValue = true; }), "switching 开机自动运行 off leaves no Run value in either root"},
        {"retried every second, forever",  standIn([](StandIn& p) { p.retriesWithoutEnd = true; }),     "a refused tray icon is retried a bounded number of times"},
        {"never retried",                  standIn([](StandIn& p) { p.neverRetries = true; }),          "a refused tray icon is retried"},
        {"the warning not read",           standIn([](StandIn& p) { p.warningUnread = true; }),         "a screen reader hears the warning and the count as the reminder opens"},
        {"every count read",               standIn([](StandIn& p) { p.countReadEverySecond = true; }),  reader},
        {"10 not read",                    standIn([](StandIn& p) { p.countSilentAt = true; }),         reader},
        {"exits on its own",               standIn([](StandIn& p) { p.exitsOnItsOwn = true; }),         ends},
        {"the session end held up",        standIn([](StandIn& p) { p.holdsSessionEnd = true; }),       "a session end is never held up"},
        {"退出 leaves its icon",           standIn([](StandIn& p) { p.quitLeavesIcon = true; }),        "after 退出 no tray icon is left"},
        {"退出 goes on",                   standIn([](StandIn& p) { p.quitGoesOn = true; }),            "退出 ends the program"},
        {"退出 with code 1",               standIn([](StandIn& p) { p.quitCode1 = true; }),             ends},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto verdict = judged(c.standIn);
        if (!verdict) {
            ADD_FAILURE() << c.program << " passed the judge";
            continue;
        }
        EXPECT_EQ(verdict->promise, c.promise) << c.program << ": " << verdict->what;
    }
}

} // namespace
} // namespace tavmoor::simulation
