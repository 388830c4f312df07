/*
 * Judges the program's shell (how it ends, hides, checks the time fields, keeps its autostart and
 * tray icon, and what a screen reader hears) from events the simulation reports and a ShellView
 * read after a step. Event methods record pending facts: who asked to end, a hide, an autostart
 * switch, a tray refusal's countdown. ended, wentOn and check then hold the program to them and
 * clear them, so each request applies to one step. fail keeps only the first broken promise, and
 * reached_ gathers the names of the situations a run got to. started clears the pending facts but
 * not the verdict, reached_ or a tray refusal.
 */
#include "simulation/shell_judge.h"

#include <array>
#include <string>
#include <utility>

namespace tavmoor::simulation {
namespace {

const char* endName(ShellJudge::End end) {
    switch (end) {
    case ShellJudge::End::nobody: return "nobody";
    case ShellJudge::End::cancel: return "取消关机";
    case ShellJudge::End::quit: return "退出";
    case ShellJudge::End::sessionEnd: return "the session's end";
    }
    // Reached only for an End value outside the four named cases.
    return "?";
}

// The counts a screen reader hears after the opening: 20, 10 and each of
// the last five seconds.
bool readOut(const std::string& count) {
    // Order does not matter here: the count only has to match one of the seven.
    static constexpr std::array<const char*, 7> kRead{"20", "10", "05", "04", "03", "02", "01"};
    for (const char* read : kRead) {
        if (count == read) {
            return true;
        }
    }
    return false;
}

std::string onOff(bool on) { return on ? "on" : "off"; }

} // namespace

void ShellJudge::fail(const std::string& promise, const std::string& what) {
    // Later failures are dropped, so the verdict names the first promise broken.
    if (!verdict_) {
        verdict_ = ShellVerdict{promise, what};
    }
}

void ShellJudge::started() {
    asked_ = End::nobody;
    hide_.reset();
    switched_.reset();
    traySince_ = 0;
}

void ShellJudge::endAsked(End by) {
    // Held until ended or wentOn reads it, or the next check clears it.
    asked_ = by;
    if (by == End::quit) {
        reached_.insert("退出");
    } else if (by == End::sessionEnd) {
        reached_.insert("a session end");
    }
}

void ShellJudge::hideAsked(const std::string& how) {
    hide_ = how;
    if (how == "minimise") {
        reached_.insert("minimise");
    }
}

// The range check refuses a number of the bound or more (within 1e-7
// below it counts as the bound, which the written form's number says);
// a text with no number, a negative one, or one below the bound passes.
void ShellJudge::fieldLeft(int field, const FieldText& text, int boxes) {
    const int bound = field == 0 ? kHourBound : kMinuteBound;
    const bool refused = text.number && *text.number >= bound;
    if (boxes > 0) {
        reached_.insert("the range check's box");
    }
    // Exactly one box for a refused departure and none otherwise: two boxes for one refused text
    // fail just as one box for an accepted text does.
    if (boxes != (refused ? 1 : 0)) {
        fail("the range check's box shows once for each refused departure, and for no other",
             std::string{"leaving the "} + (field == 0 ? "hour" : "minute") + " field holding \"" + readable(text.gbk) +
                 "\" (" + text.form + (refused ? ", refused" : ", accepted") + ") showed \"时间设置错误！\" " +
                 std::to_string(boxes) + " time(s)");
    }
}

void ShellJudge::autostartSwitched(bool on) {
    // switched_ waits for checkAutostart, while switchedOn_ stays set, so a later switch off
    // counts as on and then off.
    switched_ = on;
    if (on) {
        switchedOn_ = true;
    } else if (switchedOn_) {
        reached_.insert("autostart switched on and off");
    }
}

void ShellJudge::trayRefused(int seconds) {
    // refusalLeft_ counts down the seconds the tray refuses, and sinceTaken_ counts the seconds
    // after it takes icons again.
    refusalLeft_ = seconds;
    sinceTaken_ = 0;
    shortRefusal_ = seconds <= kShortRefusal;
}

void ShellJudge::second() {
    if (!refusalLeft_) {
        return;
    }
    // For example, trayRefused(2): two seconds bring refusalLeft_ to 0, and the third makes
    // sinceTaken_ 1.
    if (*refusalLeft_ > 0) {
        --*refusalLeft_;
    } else {
        ++sinceTaken_;
    }
}

void ShellJudge::sessionEndAnswered(bool allowed) {
    if (!allowed) {
        fail("a session end is never held up", "the program held the end of the session up");
    }
}

void ShellJudge::ended(const std::string& how, int code, bool trayIconLeft) {
    // Cleared before any check, so this request cannot excuse a later end.
    const End by = asked_;
    asked_ = End::nobody;
    if (by == End::nobody) {
        fail("only 取消关机, 退出 or a session end end the program",
             "the program ended (" + how + ", code " + std::to_string(code) + ") with nobody asking");
        return;
    }
    if (by == End::quit && trayIconLeft) {
        fail("after 退出 no tray icon is left",
             "the program ended by 退出 with its icon still in the notification area");
    }
    if (code != 0) {
        fail("only 取消关机, 退出 or a session end end the program",
             std::string{endName(by)} + " ended the program with code " + std::to_string(code) + ", not 0");
    }
}

void ShellJudge::wentOn() {
    // Only 取消关机 and 退出 must end the program: a session end, or nobody asking, that goes on is not
    // failed here.
    const End by = std::exchange(asked_, End::nobody);
    if (by == End::cancel || by == End::quit) {
        fail(std::string{endName(by)} + " ends the program",
             std::string{"after "} + endName(by) + " the program goes on");
    }
}

void ShellJudge::reminderOpened(const std::string& count, bool warningRead, bool countRead) {
    lastCount_ = count;
    if (!warningRead || !countRead) {
        fail("a screen reader hears the warning and the count as the reminder opens",
             std::string{"the reminder opened with "} + (warningRead ? "" : "its warning ") +
                 (!warningRead && !countRead ? "and " : "") + (countRead ? "" : "its count ") + "not read out");
    }
}

// Heard as it comes, each of those counts once; no other count between.
void ShellJudge::countShown(const std::string& count, bool read) {
    // Compared with the last count seen, from the opening or the previous call, so a count shown
    // on two steps is due on the first only.
    const bool changed = count != lastCount_;
    lastCount_ = count;
    // "00" is neither required nor forbidden to be read out, but it still becomes lastCount_.
    if (count == "00") {
        return; // the power-off itself
    }
    const bool due = changed && readOut(count);
    if (read != due) {
        fail("a screen reader hears the count at 20, 10 and each of the last five seconds",
             "the count " + readable(count) + (read ? " was read out" : " was not read out"));
    }
}

void ShellJudge::check(std::int64_t clock, const ShellView& view, bool ticksOnly) {
    // An end request lasts one step, whether or not the window is there.
    asked_ = End::nobody;
    // With no main window, a pending hide or switch is dropped unchecked.
    if (!view.mainThere) {
        hide_.reset();
        switched_.reset();
        return;
    }
    if (hide_) {
        // After a hide the window must be off screen, with the icon shown or the tray refusing it.
        if (view.mainShown || (!view.trayIcon && !view.trayRefusing)) {
            fail("minimise and the close box hide the main window to the tray",
                 "after " + *hide_ + " the main window is " + (view.mainShown ? "still on screen" : "hidden") +
                     (view.trayIcon ? ", the tray icon there" : ", with no tray icon"));
        }
        hide_.reset();
    }
    checkAutostart(view);
    checkTray(clock, view, ticksOnly);
}

void ShellJudge::checkAutostart(const ShellView& view) {
    // Index 0 is HKEY_LOCAL_MACHINE and 1 is HKEY_CURRENT_USER: a value in either root counts as
    // stored.
    const bool stored = view.runValue[0] || view.runValue[1];
    if (view.boxChecked != stored || view.itemChecked != stored) {
        fail("the check box and the menu item show whether a Run value exists",
             "the box shows " + onOff(view.boxChecked) + ", the menu item " + onOff(view.itemChecked) +
                 ", and a Run value " + (stored ? "exists" : "exists in neither root"));
    }
    // A value left in the machine root counts only when that root was writable; one left in the
    // user root always counts.
    if (switched_ && !*switched_ && (view.runValue[1] || (view.runValue[0] && view.machineRootWritable))) {
        fail("switching 开机自动运行 off leaves no Run value in either root",
             std::string{"after switching off, a Run value is left under "} +
                 (view.runValue[0] ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"));
    }
    switched_.reset();
}

// A refused icon is tried again a bounded number of times while nobody
// acts (an act may start a fresh round); a short refusal ends with the
// icon back.
void ShellJudge::checkTray(std::int64_t clock, const ShellView& view, bool ticksOnly) {
    // The add count is re-based whenever the icon is there or the step held more than ticks, so
    // only tick-only steps with no icon add tries: with traySince_ 3, trayAdds of 3 +
    // kTrayTriesAtMost + 1 fails.
    if (view.trayIcon || !ticksOnly) {
        traySince_ = view.trayAdds;
    } else if (view.trayAdds - traySince_ > kTrayTriesAtMost) {
        fail("a refused tray icon is retried a bounded number of times",
             "the tray icon was tried " + std::to_string(view.trayAdds - traySince_) + " times since anyone acted");
    }
    if (!refusalLeft_) {
        return;
    }
    // The refusal is over and the icon is back, so tracking ends.
    if (view.trayIcon && *refusalLeft_ == 0) {
        reached_.insert("a refused tray add");
        refusalLeft_.reset();
        return;
    }
    // Only a short refusal must bring the icon back within kTrayBackWithin seconds of icons being
    // taken again.
    if (shortRefusal_ && !view.trayIcon && sinceTaken_ > kTrayBackWithin) {
        fail("a refused tray icon is retried", "the notification area took icons again " + std::to_string(sinceTaken_) +
                                                   " s ago, and at " + stamp(clock) +
                                                   " the tray icon is still not there");
    }
}

} // namespace tavmoor::simulation
