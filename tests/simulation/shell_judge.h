// The judge of the README's promises beside the power-off, written from
// the README alone, with its own constants: the main window hidden to the
// tray, how the program ends, the range check's box, 开机自动运行 and the
// Run value, the count a screen reader hears, the session's end, and a
// refused tray icon's retries. It reads a field's written form by the
// meaning it was given when it was drawn (FieldText), never by asking the
// program. The world tells it what the person did and what the program
// showed; it says which promise broke first.
#pragma once

#include "simulation/events.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tavmoor::simulation {

struct ShellVerdict {
    std::string promise;
    std::string what;
};

// What a person can see of the running program after a step.
struct ShellView {
    bool mainThere = false;    // the main window exists
    bool mainShown = false;    // on screen and not minimised
    bool trayIcon = false;     // the notification area shows its icon
    bool trayRefusing = false; // the notification area refuses icons now
    int trayAdds = 0;          // icons put up so far, taken or refused
    bool boxChecked = false;   // 开机自动运行 in the window
    bool itemChecked = false;  // ... and in the tray menu
    bool runValue[2] = {};     // a Run value Tavmoor: [0] HKEY_LOCAL_MACHINE, [1] HKEY_CURRENT_USER
    bool machineRootWritable = true;
};

class ShellJudge {
public:
    // The range check's message, as GBK bytes: 时间设置错误！
    static constexpr std::string_view kRangeMessage = "\xca\xb1\xbc\xe4\xc9\xe8\xd6\xc3\xb4\xed\xce\xf3\xa3\xa1";
    // Where "start with Windows" is kept, in either root.
    static constexpr std::string_view kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr std::string_view kRunValue = "Tavmoor";
    static constexpr int kHourBound = 24;   // an hour is 0 to 23
    static constexpr int kMinuteBound = 60; // a minute 0 to 59
    // A refused tray icon is tried again, but not without end: at most
    // this many times while nobody acts.
    static constexpr int kTrayTriesAtMost = 30;
    // A notification area that refuses icons for at most kShortRefusal s
    // has the icon again within kTrayBackWithin s (of the program's
    // running, not of the wall clock) of taking them again.
    static constexpr int kShortRefusal = 20;
    static constexpr int kTrayBackWithin = 60;

    enum class End { nobody, cancel, quit, sessionEnd };

    // The person and the world.
    void started();
    void endAsked(End by);
    void hideAsked(const std::string& how);
    // A departure from a field holding `text`, and how many range-check
    // boxes it showed.
    void fieldLeft(int field, const FieldText& text, int boxes);
    void autostartSwitched(bool on);
    // The notification area refuses icons for the next `seconds` seconds.
    void trayRefused(int seconds);
    // A second ran with the program's timers ticking.
    void second();

    // What the program did.
    void sessionEndAnswered(bool allowed);
    // The program ended (`how`: its own call or no window left), with the
    // tray icon still shown or not.
    void ended(const std::string& how, int code, bool trayIconLeft);
    // The person asked for the end, and the program goes on.
    void wentOn();
    // The reminder opened: whether the warning and the count were read out.
    void reminderOpened(const std::string& count, bool warningRead, bool countRead);
    // A tick of the reminder showed `count`, read out or not.
    void countShown(const std::string& count, bool read);

    // After every step: `ticksOnly` when nobody acted in it.
    void check(std::int64_t clock, const ShellView& view, bool ticksOnly);

    const std::optional<ShellVerdict>& verdict() const { return verdict_; }
    const std::set<std::string>& reached() const { return reached_; }

private:
    void fail(const std::string& promise, const std::string& what);
    void checkAutostart(const ShellView& view);
    void checkTray(std::int64_t clock, const ShellView& view, bool ticksOnly);

    End asked_ = End::nobody;
    std::optional<std::string> hide_;
    std::optional<bool> switched_;
    bool switchedOn_ = false;
    std::string lastCount_;
    int traySince_ = 0;              // adds counted from here
    std::optional<int> refusalLeft_; // seconds the area still refuses, while a refusal is watched
    int sinceTaken_ = 0;             // seconds since it took icons again
    bool shortRefusal_ = false;
    std::optional<ShellVerdict> verdict_;
    std::set<std::string> reached_;
};

} // namespace tavmoor::simulation
