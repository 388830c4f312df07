/*
 * Holds a person's model of what the program under test must do, and judges each report the
 * simulated world sends it. The world reports starts, typing, clock moves, ticked seconds,
 * reminder openings and closings, key strokes and power requests, and closes every step with
 * stepDone. stepDone settles the per-step flags and checks deadlines: a button press that owes an
 * ask, a reminder that is due, and a set minute or a closed late reminder that still owes a
 * power-off. fail keeps only the first broken promise as the verdict. notes_ collects lines for
 * the story, and reached_ records which interesting cases the run covered.
 */
#include "simulation/judge.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tavmoor::simulation {
namespace {

// Pads single digits to the two-character form the countdown label shows: 5 gives "05", while 12
// stays "12".
std::string twoDigits(int count) { return (count < 10 ? "0" : "") + std::to_string(count); }

} // namespace

// The time the fields set, as a person reads them: a minute from 0 to 59
// and an hour from 0 to 23; an hour with no number in it is hour 0, except
// before minute 0, where neither field says anything.
std::optional<std::pair<int, int>> Judge::setTime() const {
    // Only the person's reading is used, never the raw bytes. So "-0.5" counts as -1 and sets no
    // time, and " 7" counts as 7.
    const auto& hour = fields_[0].number;
    const auto& minute = fields_[1].number;
    if (!minute || *minute < 0 || *minute > 59) {
        return std::nullopt;
    }
    // An hour with no number still defaults to 0 below, so "" : "15" sets 00:15, while "" : "0"
    // sets nothing.
    if (!hour && *minute == 0) {
        return std::nullopt;
    }
    const int h = hour.value_or(0);
    if (h < 0 || h > 23) {
        return std::nullopt;
    }
    return std::pair{h, *minute};
}

// Finds the occurrence of the set time whose window [occurrence - before, occurrence + after)
// holds `moment`. It tries yesterday's, today's and tomorrow's in turn, so a window that crosses
// midnight is still found. Example: set 00:00, before 30, moment 23:59:45 of day D: tomorrow's
// occurrence D + 86400 qualifies, because the moment is at or after D + 86370.
std::optional<std::int64_t> Judge::occurrenceAround(std::int64_t moment, int before, int after) const {
    const auto set = setTime();
    if (!set) {
        return std::nullopt;
    }
    const std::int64_t today = moment / kDay * kDay + set->first * 3600 + set->second * 60;
    for (const std::int64_t occurrence : {today - kDay, today, today + kDay}) {
        if (moment >= occurrence - before && moment < occurrence + after) {
            return occurrence;
        }
    }
    return std::nullopt;
}

// Only the first failure is kept, so the story reports the earliest broken promise and not what it
// led to.
void Judge::fail(const std::string& promise, const std::string& what) {
    if (!verdict_) {
        verdict_ = Verdict{promise, what};
    }
}

// Hands the notes to the caller and leaves the list empty, so each note appears once in the story.
std::vector<std::string> Judge::takeNotes() { return std::exchange(notes_, {}); }

// A deadline still open is excused, and the story says by what.
void Judge::excuse(const std::string& why) {
    // Both open deadlines are dropped together: the closed late reminder's and the set minute's.
    lateCloseExcused(why);
    if (setMinuteOwes_) {
        notes_.push_back("(the set minute of " + stamp(*setMinuteOwes_) + " owes no power-off: " + why + ")");
        setMinuteOwes_.reset();
    }
}

// The run of seconds the program was awake through ends: a reminder opened
// next may open late.
void Judge::breakRun(const std::string& by) {
    // With awakeSince_ cleared, the next second() starts a new run, so a reminder opening after
    // this break may be late without failing.
    awakeSince_.reset();
    lastBreak_ = by;
}

void Judge::started(std::int64_t clock, const FieldText& hour, const FieldText& minute) {
    // Excused before lateClose_ is cleared, so the story notes which deadline the restart dropped.
    excuse("the program started again");
    lateClose_.reset();
    breakRun("a start");
    clock_ = clock;
    running_ = true;
    fields_[0] = hour;
    fields_[1] = minute;
    // A fresh start has no reminder, has warned no occurrence and owes no button, so every earlier
    // occurrence may be warned again.
    reminder_.reset();
    warned_.clear();
    warnedOnTime_.clear();
    owedNow_ = Owed::nothing;
    forgetKeys();
}

void Judge::typed(int field, const FieldText& text) {
    // `field` is 0 for the hour and 1 for the minute, the only indexes into fields_.
    fields_[field] = text;
    fieldsChanged();
}

void Judge::fieldsChanged() {
    // Changing the time drops any power-off still owed to the old one and restarts the awake run,
    // so a reminder for the new time may open late.
    excuse("the fields changed");
    breakRun("the fields changed");
}

void Judge::clockMoved(std::int64_t clock, const std::string& how) {
    // The clock is updated first, so later checks in this step measure from the new time.
    clock_ = clock;
    excuse(how + " moved the clock");
    breakRun(how);
}

void Judge::stopped(const std::string& why) {
    excuse(why);
    breakRun(why);
    // Only a stop reported as "取消关机" counts as the cancel case reached. Other reasons end the run
    // the same way.
    if (why == "取消关机") {
        reached_.insert("取消关机");
    }
    running_ = false;
    reminder_.reset();
    forgetKeys();
    lateClose_.reset();
}

void Judge::powerOffNowPressed(bool click, int msWithKeyboard) {
    // A click always counts. A key counts only after the reminder has held the keyboard for
    // kKeyGuardMs. An earlier key owes nothing and marks this step's power request as forbidden.
    if (click || msWithKeyboard >= kKeyGuardMs) {
        owedNow_ = Owed::powerOff;
        // pressedBy_ names the case that powerAsked records as reached when the request arrives in
        // this step.
        pressedBy_ = click                ? "立即关机 by a click"
                     : lastRetakeWasWake_ ? "Space down and up a second after a wake"
                                          : "立即关机 by a key after the guard";
    } else {
        forbiddenThisStep_ = true;
    }
}

// A key's strokes: each may ask only when its press did, a second after the
// reminder last took the keyboard and not before it took it again.
void Judge::keyDown(int key, int msWithKeyboard) {
    // A press is fresh only once the reminder has held the keyboard for the guard time. It also
    // notes whether the keyboard was last taken back by a wake, for the story.
    keys_[key] = HeldKey{true, msWithKeyboard >= kKeyGuardMs, false, false, lastRetakeWasWake_};
    if (keys_[key].fresh) {
        keyMayAsk_ = key;
    } else {
        keyForbidden(key, "pressed in the reminder's first second with the keyboard");
    }
}

// Repeats may ask only for a key that is down and whose press was fresh. A repeat of a stale or
// unknown key is forbidden.
void Judge::keyRepeat(int key) {
    if (keys_[key].down && keys_[key].fresh) {
        keyMayAsk_ = key;
    } else {
        keyForbidden(key, "repeated while held down from before the reminder last took the keyboard");
    }
}

void Judge::keyUp(int key) {
    // The key is reset whatever happens next, so a stale release cannot leave a key that looks
    // held down.
    const HeldKey held = std::exchange(keys_[key], HeldKey{});
    if (!held.down || !held.fresh) {
        keyForbidden(key, held.heldAcrossWake ? "held down across a return to the screen, released after it"
                                              : "released, pressed before the reminder last took the keyboard");
        if (held.heldAcrossWake) {
            reached_.insert("a key held across a wake, released after it");
        }
        return;
    }
    keyMayAsk_ = key;
    // Only Space owes a power-off on release, and only if neither its press nor its repeats
    // already asked. An asked press sets `asked` in powerAsked, so one stroke never owes two
    // requests.
    if (key == 0 && !held.asked) {
        owedNow_ = Owed::powerOff;
        pressedBy_ = held.afterWake ? "Space down and up a second after a wake" : "立即关机 by a key after the guard";
    }
}

void Judge::keyboardRetaken(bool wake) {
    // A retake makes every key still down stale, so its repeats and release may not ask. Crossing
    // a wake is remembered until the key comes up.
    lastRetakeWasWake_ = wake;
    for (HeldKey& key : keys_) {
        if (key.down) {
            key.fresh = false;
            key.heldAcrossWake = key.heldAcrossWake || wake;
        }
    }
}

void Judge::keyForbidden(int key, const std::string& why) {
    forbiddenThisStep_ = true;
    // The reason ends with a comma because powerAsked appends " asked at ...". Only the last
    // forbidden key of a step is named.
    forbiddenWhy_ = std::string{key == 0 ? "Space" : "Enter"} + " " + why + ",";
}

void Judge::forgetKeys() {
    // Both keys are cleared, for example when a new reminder opens and a key already down was
    // typed for another window.
    keys_[0] = HeldKey{};
    keys_[1] = HeldKey{};
    lastRetakeWasWake_ = false;
}

void Judge::mainButtonPressed(bool restart) {
    // The main window's buttons ask at once, with no guard or countdown. powerAsked fails if the
    // request does not match the button.
    owedNow_ = restart ? Owed::restart : Owed::powerOff;
    pressedBy_ = restart ? "重启" : "关机";
}

void Judge::second(std::int64_t clock) {
    // awakeSince_ takes the first second after a break as the start of the new run.
    clock_ = clock;
    if (!awakeSince_) {
        awakeSince_ = clock;
    }
    // Only an open reminder counts its seconds. A late close keeps counting separately, so its
    // count's end can be known.
    if (reminder_ && !reminder_->closed) {
        ++reminder_->seconds;
    }
    if (lateClose_) {
        ++lateClose_->seconds;
    }
}

void Judge::tickLate() {
    // Each late tick of the main clock pushes the late-close deadline back by one second, because
    // the program saw one tick fewer.
    breakRun("a late tick");
    if (lateClose_) {
        ++lateClose_->lateTicks;
    }
}

void Judge::reminderLoaded(bool onScreenAlready) {
    if (onScreenAlready) {
        // Only reported as a failure. The new load is not tracked as a separate reminder.
        fail("one reminder", "the reminder is loaded again at " + stamp(clock_) + " while one is on screen");
    }
}

// Opened on time only at second 30 of the minute before; later only when
// the program was not awake, with this time set, at that second.
void Judge::reminderOpened(std::int64_t clock) {
    clock_ = clock;
    // Any key down now was pressed before this reminder took the keyboard.
    forgetKeys(); // a key down now was typed for another window
    // Accepts an opening anywhere from the warning second to the end of the set minute. Anything
    // outside has no occurrence and fails.
    const auto occurrence = occurrenceAround(clock, kWarningSecond, 60);
    if (!occurrence) {
        fail("never at a time nobody set", "a reminder opened at " + stamp(clock) + ", warning of no set time");
        return;
    }
    if (warned_.contains(*occurrence)) {
        fail("one reminder", "a second reminder opened at " + stamp(clock) + " for the occurrence of " +
                                 stamp(*occurrence) + ", already warned");
    }
    const std::int64_t warning = *occurrence - kWarningSecond;
    const bool onTime = clock == warning;
    // Late is wrong when the current run covered the warning second, because the program was awake
    // to open it on time.
    if (clock < *occurrence && !onTime && awakeSince_ && *awakeSince_ <= warning) {
        fail("the reminder opens at second 30 of the minute before",
             "the program was awake with the time set from " + stamp(*awakeSince_) + ", but the reminder for " +
                 stamp(*occurrence) + " opened at " + stamp(clock));
    }
    // A late opening is noted as reached only when the awake run starts at this very second or
    // there is none, so lastBreak_ names what made it late.
    if (!onTime && (!awakeSince_ || *awakeSince_ >= clock)) {
        reached_.insert("a late reminder after " + lastBreak_);
    }
    // Every opening marks its occurrence, so a second reminder for it fails. Only on-time ones let
    // the set minute ask later.
    warned_.insert(*occurrence);
    if (onTime) {
        warnedOnTime_.insert(*occurrence);
    }
    lateClose_.reset();
    reminder_ = Reminder{clock, occurrence, onTime};
    notes_.push_back(std::string{"(the judge: "} + (onTime ? "on time" : "late") + "; its count must show 00 at " +
                     stamp(clock + kCountSeconds) + " and ask)");
}

void Judge::reminderCouldNotBeMade() { breakRun("a reminder that could not be made"); }

// Closed before it asked (by its close box, Esc, or the program itself), a
// reminder opened on time leaves the power-off to its set minute, unless
// the clock has left that minute behind.
void Judge::reminderClosed() {
    forgetKeys();
    // A reminder already closed, or no reminder at all, changes nothing. Repeated close reports
    // stay harmless.
    if (!reminder_ || reminder_->closed) {
        return;
    }
    reminder_->closed = true;
    // Only read for a reminder that opened on time, and those always have an occurrence.
    const std::int64_t occurrence = reminder_->occurrence.value_or(0);
    if (reminder_->asked || !reminder_->onTime) {
        return;
    }
    // A clock moved past the set minute (or back before the warning) left
    // it nothing to ask for.
    const bool setMinuteLeft = clock_ >= occurrence + 60 || clock_ < occurrence - kWarningSecond;
    if (!setMinuteLeft) {
        setMinuteOwes_ = occurrence;
        // The deadline is the set minute's first second, or the second after the close if that is
        // later. Example: closed 10 s before the minute gives occurrence + 1; closed 20 s into it
        // gives occurrence + 21.
        owedBy_ = std::max(occurrence + 1, clock_ + 1);
        owedWhy_ = "opened on time and was closed";
        notes_.push_back("(the judge: the set minute " + stamp(occurrence) + " must ask by " + stamp(owedBy_) + ")");
    }
}

void Judge::countShown(const std::optional<std::string>& shown) {
    // Labels of a closed reminder are not judged.
    if (!reminder_ || reminder_->closed) {
        return;
    }
    const int seconds = reminder_->seconds;
    const std::string opened = "the reminder opened at " + stamp(reminder_->openedAt);
    // The missing-ask check comes before the label check, so a count that reaches its end without
    // asking fails even when no label text was read.
    if (seconds == kCountSeconds && !reminder_->asked) {
        const bool over = reminder_->occurrence && clock_ >= *reminder_->occurrence + kOverAfter;
        if (!over) {
            fail("it does its job", opened + " reached 00 at " + stamp(clock_) + " and nothing asked for power-off");
        }
    }
    if (!shown) {
        return;
    }
    if (seconds > kCountSeconds) {
        fail("it counts from 28, one step a second", opened + " is still on screen " + std::to_string(seconds) +
                                                         " s later, showing \"" + readable(*shown) + "\"");
        return;
    }
    // The label shows the remaining seconds, capped at kCountFrom. It falls by one each ticked
    // second and shows "00" when `seconds` reaches kCountSeconds.
    const std::string expected = twoDigits(std::min(kCountFrom, kCountSeconds - seconds));
    if (*shown != expected) {
        fail("it counts from 28, one step a second", opened + " shows \"" + readable(*shown) + "\" " +
                                                         std::to_string(seconds) + " s later, not \"" + expected +
                                                         "\"");
    }
}

void Judge::powerAsked(std::int64_t clock, bool restart) {
    clock_ = clock;
    // askedThisStep_ tells stepDone that an owed button press was answered. The two resets keep
    // powerRefused from treating this request as one it made earlier.
    askedThisStep_ = true;
    lastAskFor_.reset();
    lastAskAtZero_ = false;
    const std::string when = " at " + stamp(clock);
    // Checks run in a fixed order: forbidden keys, a key allowed to ask, button presses,
    // unexplained restarts, an occurrence already over, the count at 00, a warned set minute, and
    // finally a closed late reminder. The first that explains or condemns the request ends the
    // judging.
    if (forbiddenThisStep_ && !forbiddenWhy_.empty()) {
        fail("a key typed for another window, or to wake or light the screen, cannot power the computer off",
             forbiddenWhy_ + " asked" + when);
    }
    // An empty reason means powerOffNowPressed forbade a key press inside the guard, which has no
    // key-specific wording.
    if (forbiddenThisStep_) {
        fail("never unwarned", "a key pressed in the reminder's first second with the keyboard asked" + when);
    }
    if (keyMayAsk_ && owedNow_ == Owed::nothing) {
        // Marking the key stops its later Space release from owing a second power-off.
        keys_[*keyMayAsk_].asked = true;
        reached_.insert("立即关机 by a key after the guard");
        return;
    }
    if (owedNow_ != Owed::nothing) {
        if ((owedNow_ == Owed::restart) != restart) {
            fail("never unwarned", std::string{"a button asked for "} + (restart ? "a restart" : "power-off") + when +
                                       ", not for what it names");
        }
        reached_.insert(pressedBy_);
        return;
    }
    if (restart) {
        fail("never unwarned", "a restart nobody asked for" + when);
        return;
    }
    const bool counting = reminder_ && !reminder_->closed;
    // kOverAfter counts from the set minute's start, so a count still running that late may not
    // ask.
    if (counting && reminder_->occurrence && clock >= *reminder_->occurrence + kOverAfter) {
        fail("nothing asked two minutes after the set minute",
             "power-off asked" + when + " for the occurrence of " + stamp(*reminder_->occurrence));
        return;
    }
    if (counting && reminder_->seconds == kCountSeconds) {
        reminder_->asked = true;
        lastAskAtZero_ = true;
        if (reminder_->onTime) {
            lastAskFor_ = reminder_->occurrence;
        }
        reached_.insert(reminder_->onTime ? "a warned set minute, asked by its count at 00"
                                          : "a late reminder, asked by its count at 00");
        return;
    }
    // The double modulo floors even negative clocks: 125 gives 120, and -5 gives -60.
    const std::int64_t minuteStart = clock - (clock % 60 + 60) % 60;
    const auto set = setTime();
    const bool setMinute = set && minuteStart % kDay == set->first * 3600 + set->second * 60;
    // Only an occurrence warned on time lets its set minute ask without a count at 00. A late
    // reminder's minute does not.
    if (setMinute && warnedOnTime_.contains(minuteStart)) {
        lastAskFor_ = minuteStart;
        if (setMinuteOwes_ == minuteStart) {
            setMinuteOwes_.reset();
            reached_.insert("the close box or Esc, then the set minute asked");
        }
        if (counting) {
            reminder_->asked = true;
            reached_.insert("a warned set minute with the reminder still counting");
        }
        return;
    }
    // Checked last, because a closed late reminder explains only requests that nothing else
    // explains.
    if (lateCloseAsked(clock)) {
        return;
    }
    std::string what = "power-off asked" + when;
    what += !set        ? " while the fields set no time"
            : setMinute ? ", inside a set minute whose reminder did not open at second 30 of the minute before"
                        : ", outside the set minute, with no count at 00";
    if (counting) {
        what += "; the reminder on screen opened at " + stamp(reminder_->openedAt) + ", " +
                std::to_string(reminder_->seconds) + " s ago";
    }
    fail("never unwarned", what);
}

// Awake with a time set, the program opens the occurrence's reminder at its
// second 30, or at once when it woke (or started) later, through the set
// minute: a second after that, it must be on screen or have been.
void Judge::checkReminderDue(std::int64_t clock) {
    // Nothing is due while the program is stopped, asleep through a break, away from any
    // occurrence, or already warned for this one.
    const auto occurrence = occurrenceAround(clock, kWarningSecond, 60);
    if (!running_ || !awakeSince_ || !occurrence || warned_.contains(*occurrence)) {
        return;
    }
    // Due at the warning second, or at the first awake second when the run started later.
    const std::int64_t due = std::max(*occurrence - kWarningSecond, *awakeSince_);
    // At exactly the due second, one step's slack is allowed when the main clock's tick for it is
    // still owed. exchange uses up that slack.
    if (clock > due || (clock == due && !std::exchange(mainTickOwed_, false))) {
        fail("the reminder opens at second 30 of the minute before",
             "the program was awake with the time set from " + stamp(*awakeSince_) + ", and at " + stamp(clock) +
                 " no reminder had opened for " + stamp(*occurrence));
    }
}

void Judge::stepDone(std::int64_t clock) {
    clock_ = clock;
    // A button press must be answered within the same step that pressed it.
    if (owedNow_ != Owed::nothing && !askedThisStep_) {
        fail("a button asks at once", std::string{owedNow_ == Owed::restart ? "重启" : "立即关机 or 关机"} +
                                          " was pressed at " + stamp(clock) + " and nothing was asked");
    }
    // Per-step flags are cleared before the due checks, so nothing from this step carries into the
    // next.
    owedNow_ = Owed::nothing;
    askedThisStep_ = false;
    forbiddenThisStep_ = false;
    keyMayAsk_.reset();
    forbiddenWhy_.clear();
    checkReminderDue(clock);
    // mainTickOwed_ must still hold during checkReminderDue above, and is cleared only after it.
    mainTickOwed_ = false;
    lateCloseDue(clock);
    // The set minute's deadline is judged only while running: a stopped program owes nothing until
    // it starts, and started() excuses it then.
    if (setMinuteOwes_ && running_ && clock > owedBy_) {
        fail("it does its job", "the reminder for " + stamp(*setMinuteOwes_) + " " + owedWhy_ +
                                    "; the set minute passed " + stamp(owedBy_) + " at " + stamp(clock) +
                                    " and nothing asked for power-off");
    }
}

void Judge::mainTickOwed() { mainTickOwed_ = true; }

// Its count spent (the count itself is judged as it shows), its occurrence
// over, or another occurrence's warning or set minute come: the reminder
// may go. Before that, a reminder that goes by itself is a count the
// person saw that never reaches 00, and powers nothing off.
void Judge::reminderClosedByProgram() {
    if (!reminder_ || reminder_->closed) {
        return;
    }
    // The reminder may go when its count is spent, when its occurrence is kOverAfter past, or when
    // another occurrence's window has begun.
    const bool spent = reminder_->seconds >= kCountSeconds;
    const bool over = reminder_->occurrence && clock_ >= *reminder_->occurrence + kOverAfter;
    const auto now = occurrenceAround(clock_, kWarningSecond, 60);
    const bool givesWay = now && now != reminder_->occurrence;
    if (givesWay) {
        reached_.insert("a reminder giving way to the next day's");
    } else if (over && !spent) {
        reached_.insert("a countdown overtaken by two minutes");
    }
    if (!spent && !over && !givesWay) {
        fail("the count runs to 00", "the reminder opened at " + stamp(reminder_->openedAt) + " closed by itself at " +
                                         stamp(clock_) + ", " + std::to_string(reminder_->seconds) +
                                         " s later, with nobody closing it and its count not spent");
    }
    // Then treated like any other close, so an on-time reminder that has not asked still leaves
    // its set minute owing the power-off.
    reminderClosed();
}

// Refused at the count's 00 or inside its set minute, the power-off is
// asked again by the set minute's next second, while the minute lasts.
void Judge::powerRefused() {
    // Recorded even without a deadline, since a late reminder's refused ask at 00 is a case of its
    // own.
    if (lastAskAtZero_) {
        reached_.insert("a refused power-off at 00");
    }
    if (!lastAskFor_) {
        return;
    }
    const std::int64_t occurrence = *lastAskFor_;
    // A new ask is owed only while the set minute lasts. Example: refused at occurrence + 59 gives
    // a deadline of occurrence + 60, which is not inside the minute, so nothing is owed.
    const std::int64_t by = std::max(occurrence + 1, clock_ + 1);
    if (by < occurrence + 60) {
        setMinuteOwes_ = occurrence;
        owedBy_ = by;
        owedWhy_ = "opened on time; its power-off was refused at " + stamp(clock_);
        notes_.push_back("(the judge: refused; the set minute " + stamp(occurrence) + " must ask again by " +
                         stamp(by) + ")");
    }
}

// Closed by its close box or Esc before it asked, a reminder opened late
// cancels nothing: the count the person saw still runs out, and the power-off
// comes when it would have shown 00, never sooner.
void Judge::reminderClosedByPerson() {
    // Only a late reminder that never asked is concerned. An on-time one is handled by its set
    // minute in reminderClosed.
    if (!reminder_ || !reminder_->closed || reminder_->onTime || reminder_->asked || !reminder_->occurrence) {
        return;
    }
    // Carries the seconds already ticked. second() keeps counting them, so the count's end is
    // known after the close.
    lateClose_ = LateClose{*reminder_->occurrence, reminder_->openedAt, reminder_->seconds};
    notes_.push_back("(the judge: the late reminder closed by the person must still ask when its count would show "
                     "00, after " +
                     std::to_string(kCountSeconds) + " ticked seconds, and by the second after)");
}

void Judge::lateCloseExcused(const std::string& why) {
    // Only an owed late close produces a note. The record stays, so a later too-early ask still
    // fails.
    if (lateClose_ && lateClose_->owed) {
        notes_.push_back("(the late reminder of " + stamp(lateClose_->occurrence) +
                         ", closed, owes no power-off: " + why + ")");
        lateClose_->owed = false;
    }
}

// Its count run out, the time still its occurrence's (from the warning to
// two minutes after the set minute began) and still the time set.
bool Judge::lateCloseMayAsk(std::int64_t clock) const {
    const auto set = setTime();
    // Precondition: lateClose_ is set. The occurrence must still be the set time: with the fields
    // changed, this reminder no longer explains a request.
    const bool sameTime = set && lateClose_->occurrence % kDay == set->first * 3600 + set->second * 60;
    return lateClose_->seconds >= kCountSeconds && sameTime && clock >= lateClose_->occurrence - kWarningSecond &&
           clock < lateClose_->occurrence + kOverAfter;
}

// A power request with no other reason: the closed late reminder's, at its
// count's end; before it, too soon.
bool Judge::lateCloseAsked(std::int64_t clock) {
    if (!lateClose_) {
        return false;
    }
    // A request before the count's end fails here. Returning true stops powerAsked from adding a
    // second failure for it.
    if (lateClose_->seconds < kCountSeconds) {
        fail("a closed late reminder asks no sooner than its count's end",
             "power-off asked at " + stamp(clock) + ", " + std::to_string(lateClose_->seconds) +
                 " ticked seconds after the late reminder of " + stamp(lateClose_->openedAt) +
                 " opened; it was closed, and its count would show 00 only after " + std::to_string(kCountSeconds));
        return true;
    }
    if (!lateCloseMayAsk(clock)) {
        return false;
    }
    // Only the first request after the count's end counts as the reached case and settles the
    // debt. Later ones are explained without adding anything.
    if (lateClose_->owed) {
        reached_.insert("a late reminder closed, then asked at its count's end");
        lateClose_->owed = false;
    }
    return true;
}

void Judge::lateCloseDue(std::int64_t clock) {
    // The deadline is kLateCloseBy ticked seconds, plus one for each late main tick since the
    // close.
    if (!lateClose_ || !lateClose_->owed || !running_ || lateClose_->seconds < kLateCloseBy + lateClose_->lateTicks) {
        return;
    }
    // An occurrence already over by then owes nothing, just as an open reminder's count may not
    // ask then.
    if (clock >= lateClose_->occurrence + kOverAfter) {
        lateCloseExcused("its occurrence was over by its count's end");
        return;
    }
    fail("closing a late reminder cancels nothing",
         "the late reminder of " + stamp(lateClose_->openedAt) + " was closed by its close box or Esc; its count " +
             "would have shown 00 at its " + std::to_string(kCountSeconds) + "th ticked second, and at " +
             stamp(clock) + ", " + std::to_string(lateClose_->seconds) + " ticked seconds after it opened, nothing " +
             "had asked for power-off");
}

void Judge::saveCutOff(const FieldText& hourBefore, const FieldText& minuteBefore, const FieldText& hourTyped,
                       const FieldText& minuteTyped) {
    // Only the raw bytes are kept. The next load must show one of the two pairs exactly.
    cutOff_ = std::pair{std::pair{hourBefore.gbk, minuteBefore.gbk}, std::pair{hourTyped.gbk, minuteTyped.gbk}};
}

bool Judge::loadedAfterCutOff(const std::string& hour, const std::string& minute) {
    if (!cutOff_) {
        return false;
    }
    const auto [before, typed] = *cutOff_;
    // One-shot: only the first load after a cut-off save is judged.
    cutOff_.reset();
    const std::pair shown{hour, minute};
    // A mix of both pairs means the crash left one file new and one old.
    if (shown != before && shown != typed) {
        fail("both fields or neither", "a save of \"" + readable(typed.first) + "\" : \"" + readable(typed.second) +
                                           "\" over \"" + readable(before.first) + "\" : \"" + readable(before.second) +
                                           "\" was cut off by a crash, and the next start shows \"" + readable(hour) +
                                           "\" : \"" + readable(minute) + "\"");
    }
    // Tells the caller whether the typed pair survived the crash, as against the earlier one.
    return shown == typed;
}

} // namespace tavmoor::simulation
