// The judge of the power-off, written from the README alone: its numbers
// are its own constants, and it reads the fields by the meaning each
// written form was given when it was drawn (FieldText), never by asking
// the program or its layouts. It is told, step by step, what the person
// did and what the program showed and asked for, and it says which promise
// broke first:
// - the reminder opens at second 30 of the minute before the set minute
//   (late, at once, only when the program was not awake with that time
//   set at that second), and nothing opens it twice;
// - it counts from 28, one step a second, and asks for the power-off when
//   it shows 00;
// - closed by its close box or Esc after opening on time, the set minute
//   asks, by its second 1; closed so after opening late, it still asks
//   when its count would have shown 00 (its ticked seconds, not the wall
//   clock), by the second after, and never sooner;
// - 立即关机 asks at once, by a click, or by Space or Enter once the
//   reminder has had the keyboard for a second;
// - nothing asks for power-off otherwise, and nothing is asked once two
//   minutes have passed since the set minute began;
// - a key that was down when the reminder took the keyboard other than by a
//   click or the person came back to the screen asks nothing, with its
//   repeats and release; Space pressed a second after that, down and up,
//   asks by the time it is up (Enter need not: the README does not say it
//   presses 立即关机).
// Each deadline of these is excused only by 取消关机, 退出, an end of the
// session, a sleep or clock moved past it, the fields changed, or the
// program not running; the story names the excuse.
#pragma once

#include "simulation/events.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavmoor::simulation {

struct Verdict {
    std::string promise;
    std::string what;
};

class Judge {
public:
    static constexpr int kWarningSecond = 30; // the reminder opens at second 30 of the minute before
    static constexpr int kCountFrom = 28;     // and counts from 28
    static constexpr int kCountSeconds = 29;  // showing 28 twice, then one step a second: 00 after 29 s
    static constexpr int kKeyGuardMs = 1000;  // Space and Enter ignored for a second
    static constexpr int kOverAfter = 120;    // nothing asked 2 minutes after the set minute began
    static constexpr std::int64_t kDay = 86400;

    // The person and the world.
    void started(std::int64_t clock, const FieldText& hour, const FieldText& minute);
    void typed(int field, const FieldText& text);
    void clockMoved(std::int64_t clock, const std::string& how);
    void stopped(const std::string& why); // 取消关机, 退出, the session's end, a failed start
    // 立即关机: by a click, or by a key `msWithKeyboard` after the reminder took the keyboard.
    void powerOffNowPressed(bool click, int msWithKeyboard);
    // The main window's 关机 or 重启.
    void mainButtonPressed(bool restart);
    // Space (0) or Enter (1) at the reminder, as separate strokes: down,
    // `msWithKeyboard` after the reminder took the keyboard; repeated while
    // down; up.
    void keyDown(int key, int msWithKeyboard);
    void keyRepeat(int key);
    void keyUp(int key);
    // The reminder took the keyboard other than by a click, or the person
    // came back to the screen (`wake`): keys down now press nothing.
    void keyboardRetaken(bool wake);
    // The program's timers ticked through a second ending at `clock`.
    void second(std::int64_t clock);
    // The main clock's tick of this second comes late, in the next one.
    void tickLate();

    // What the program did.
    void reminderLoaded(bool onScreenAlready);
    void reminderOpened(std::int64_t clock);
    void reminderCouldNotBeMade();
    void reminderClosed();
    // The reminder just closed was closed by its close box or Esc.
    void reminderClosedByPerson();
    // The count the open reminder shows after a ticked second; nothing when
    // it went in that second's tick.
    void countShown(const std::optional<std::string>& shown);
    void powerAsked(std::int64_t clock, bool restart);

    // The end of a step: the deadlines that fell in it.
    void stepDone(std::int64_t clock);

    // The reminder went with no person closing it: at its count's 00, at
    // the end of its occurrence, or making way for another occurrence's;
    // any other close breaks its count.
    void reminderClosedByProgram();
    // The power request just asked was refused: a warned set minute asks
    // again by its next second.
    void powerRefused();
    // The main clock's tick of this second is still to come in this step
    // (the reminder went in its own tick first): what it opens is not late yet.
    void mainTickOwed();

    const std::optional<Verdict>& verdict() const { return verdict_; }
    // The situations of the reach table this judge saw come true.
    const std::set<std::string>& reached() const { return reached_; }
    // What the judge noted since the last call (deadlines set and excused), for the story.
    std::vector<std::string> takeNotes();
    // The set minute's start of the occurrence the clock lies around, from
    // `before` seconds before it to `after` seconds after; nothing when the
    // fields set no time or it lies near none.
    std::optional<std::int64_t> occurrenceAround(std::int64_t moment, int before, int after) const;
    // The time the fields set, as hour and minute.
    std::optional<std::pair<int, int>> setTime() const;

    // Saving writes both fields or neither, through a crash too: a save cut
    // off by one leaves the next start the pair saved before or the pair
    // typed, each as typed.
    void saveCutOff(const FieldText& hourBefore, const FieldText& minuteBefore, const FieldText& hourTyped,
                    const FieldText& minuteTyped);
    // What the start after it shows; true when it is the pair typed.
    bool loadedAfterCutOff(const std::string& hour, const std::string& minute);

private:
    struct Reminder {
        std::int64_t openedAt = 0;
        std::optional<std::int64_t> occurrence;
        bool onTime = false;
        int seconds = 0; // ticked seconds on screen
        bool closed = false;
        bool asked = false; // a power request since it opened
    };

    void fail(const std::string& promise, const std::string& what);
    void excuse(const std::string& why);
    void breakRun(const std::string& by);
    void checkReminderDue(std::int64_t clock);
    void fieldsChanged();
    void forgetKeys();
    void keyForbidden(int key, const std::string& why);

    FieldText fields_[2];
    bool running_ = false;
    std::int64_t clock_ = 0;
    std::optional<std::int64_t> awakeSince_; // the first of the seconds ticked since the last break
    std::optional<Reminder> reminder_;
    std::set<std::int64_t> warned_;             // occurrences whose reminder opened
    std::set<std::int64_t> warnedOnTime_;       // ... at their second 30, counting right while on screen
    std::optional<std::int64_t> setMinuteOwes_; // a closed on-time reminder's set minute must ask
    std::int64_t owedBy_ = 0;                   // by then
    std::string owedWhy_;                       // ... because
    enum class Owed { nothing, powerOff, restart };
    Owed owedNow_ = Owed::nothing; // a button pressed: its request in this step
    bool askedThisStep_ = false;
    bool forbiddenThisStep_ = false; // a key inside the guard
    std::optional<Verdict> verdict_;
    std::vector<std::string> notes_;
    std::set<std::string> reached_;
    std::string pressedBy_;                  // how 立即关机 or 关机 was pressed, for the reach table
    std::string lastBreak_ = "a start";      // what last broke the run of ticked seconds
    std::optional<std::int64_t> lastAskFor_; // the warned set minute the last request was for
    bool lastAskAtZero_ = false;             // ... asked by a count at 00
    bool mainTickOwed_ = false;
    // Space and Enter at the reminder: down, and whether they may press
    // (pressed a second after the reminder took the keyboard, not down when
    // it took it again); whether they asked already.
    struct HeldKey {
        bool down = false;
        bool fresh = false;
        bool asked = false;
        bool heldAcrossWake = false;
        bool afterWake = false;
    };
    HeldKey keys_[2];
    bool lastRetakeWasWake_ = false;
    std::optional<int> keyMayAsk_; // the key whose stroke in this step may ask
    std::string forbiddenWhy_;     // why a key of this step must not ask

    // A late reminder closed by its close box or Esc: its count's end still asks.
    struct LateClose {
        std::int64_t occurrence = 0;
        std::int64_t openedAt = 0;
        int seconds = 0;   // ticked seconds since it opened, as its count would have run
        bool owed = true;  // its power-off is still due (not asked, not excused)
        int lateTicks = 0; // main clock ticks come late since: each puts the deadline back a second
    };
    static constexpr int kLateCloseBy = kCountSeconds + 1; // the main clock's first tick after 00
    void lateCloseExcused(const std::string& why);
    bool lateCloseMayAsk(std::int64_t clock) const;
    bool lateCloseAsked(std::int64_t clock);
    void lateCloseDue(std::int64_t clock);
    std::optional<LateClose> lateClose_;
    // The two pairs a save cut off by a crash may leave: before, typed.
    std::optional<std::pair<std::pair<std::string, std::string>, std::pair<std::string, std::string>>> cutOff_;
};

} // namespace tavmoor::simulation
