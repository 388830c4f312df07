/*
 * Drives the program under test through a scripted sequence of events on a simulated machine: a
 * clock that ticks second by second, a fake toolkit, fake files, registry and power services, and
 * a person who types, clicks and presses keys. Each event is added to a story, and the outcome of
 * each step is handed to a judge and a shell judge, which record broken promises and the rows
 * reached. The modal reminder and the message box run their own nested loops through toolkit
 * hooks, and those loops take further events from the same sequence until their window is gone or
 * the box is answered. Restarts, the machine going down, the end of the sequence and a broken
 * promise leave those nested calls as `Unwind` exceptions, which `run` catches and acts on.
 */
#include "simulation/world.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "shell/program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace tavmoor::simulation {

using layouts::MainWindow;
using layouts::ReminderWindow;

namespace {

// Marks a story line that is no event of the sequence.
constexpr char kGoesOn[] = "\x01";

// Layouts are used as map keys and compared by address below (failing loads, modal hooks, the load
// list), so every use goes through these two accessors rather than through copies.
const toolkit::WindowLayout& mainLayout() { return layouts::mainWindow(); }
const toolkit::WindowLayout& reminderLayout() { return layouts::reminderWindow(); }

// Keeps the stamp from its twelfth character on; acted lines show only this, under an event line
// that carries the full stamp.
std::string clockOnly(std::int64_t clock) { return stamp(clock).substr(11); }

// `rfind` from position 0 can only match at the start, so this is a prefix test; an empty prefix
// always matches.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

// The toolkit and the program's state are created and destroyed together on each start. `scanned`
// counts the entries of this toolkit's `calls` already read by `scanCalls`, so it starts from zero
// with each new toolkit.
struct World::Program {
    fakes::FakeToolkit ui;
    shell::ProgramState state;
    std::size_t scanned = 0;
};

// Passes the request to the fake first, then tells the world whether it was accepted, so refused
// requests are recorded as well.
bool WorldServices::exitWindows(unsigned flags) {
    const bool accepted = FakeServices::exitWindows(flags);
    world_.powerRequested(flags, accepted);
    return accepted;
}

bool WorldServices::moveFileBeside(std::string_view from, std::string_view to) {
    // "1.txt" maps to bit 1 and "2.txt" to bit 2; any other target maps to 0 and is never refused.
    // For example, with `refusedFiles` 2, a move to "2.txt" fails while a move to "1.txt" goes
    // through.
    const int bit = to == "1.txt" ? 1 : to == "2.txt" ? 2 : 0;
    if ((refusedFiles & bit) != 0) {
        return false;
    }
    return FakeServices::moveFileBeside(from, to);
}

// Seeds the saved pair from the start description. With `filesMissing`, both fields take the "no
// file" text and no file is put in the fake store.
World::World(const Start& start, std::vector<Event> events) : services_(*this), events_(std::move(events)) {
    startClock_ = start.clock;
    setClock(start.clock);
    const FieldText none{"", std::nullopt, "no file"};
    saved_[0] = start.filesMissing ? none : start.hour;
    saved_[1] = start.filesMissing ? none : start.minute;
    for (int i = 0; i < 2; ++i) {
        savedExists_[i] = !start.filesMissing;
        if (savedExists_[i]) {
            // The files hold the GBK bytes of the saved text, the same form the type event sets
            // into the fields.
            services_.files[kFiles[i]] = saved_[i].gbk;
        }
    }
    if (start.autostart) {
        // The Run value's data is a string with its terminating NUL included, the form a registry
        // string value takes.
        services_.registry.addValue(services::RegistryRoot::localMachine,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Tavmoor",
                                    {fakes::FakeRegistry::kString, std::string{"D:\\Tools\\x.exe"} + '\0'});
    }
    // The start line is the story's first entry: `story` prints it unnumbered, and `act` always
    // has a line to append to.
    story_.push_back(describe(start));
    // Seconds owed before the first event; `run` ticks them before it reads the sequence.
    pendingTicks_ = start.firstTicks;
}

World::~World() = default;

// The world's rows, the judge's rows and the shell judge's rows are merged into one set, so a row
// reached by more than one appears once.
std::set<std::string> World::reached() const {
    std::set<std::string> rows = reached_;
    rows.insert(judge_.reached().begin(), judge_.reached().end());
    rows.insert(shell_.reached().begin(), shell_.reached().end());
    return rows;
}

// Every clock change goes through here, so the fake services' local time never drifts from
// `clock_`.
void World::setClock(std::int64_t clock) {
    clock_ = clock;
    services_.now = localTimeOf(clock);
}

// Returns `can` unchanged; when it is false, the reason is added to the story so the skipped event
// still shows why nothing happened.
bool World::possible(bool can, const std::string& otherwise) {
    if (!can) {
        act(otherwise);
    }
    return can;
}

// Appends to the newest story entry on an indented line of its own, headed by the time of day.
void World::act(const std::string& what) { story_.back() += "\n        " + clockOnly(clock_) + "  " + what; }

// Each event numbered as it stands in the sequence; the lines between
// (the start, ticks that go on after a nested loop) are not.
std::string World::story() const {
    std::string text;
    int number = 0;
    for (const auto& line : story_) {
        // There are three cases: a marked line loses its marker and is indented; the first entry,
        // found by address, is indented; every other line gets the next number. With the start,
        // one event, a marked line and one more event, the output reads "   start", "1. …", "
        // …", "2. …".
        text += line.rfind(kGoesOn, 0) == 0 ? "   " + line.substr(std::string_view{kGoesOn}.size())
                : &line == &story_.front()  ? "   " + line
                                            : std::to_string(++number) + ". " + line;
        text += "\n";
    }
    return text;
}

// The program.

bool World::running() const { return program_ && !programEnded_ && !machineDown_; }

// Only valid while `program_` exists; callers check `running()` or `program_` first.
fakes::FakeToolkit& World::ui() { return program_->ui; }

// A loaded reminder counts only while the program runs, so a reminder left in a toolkit after the
// program ended or the machine went down is ignored.
bool World::reminderOpen() { return running() && ui().isLoaded(reminderLayout()); }

// True inside a nested loop once the reminder or the whole program is gone. The event loops stop
// feeding events then, so control returns to the toolkit's modal call and the code that opened the
// reminder.
bool World::innerLoopDone() { return depth_ > 0 && !(program_ && ui().isLoaded(reminderLayout())); }

// Resets every per-run field. `saved_` and `savedExists_` carry over, because the files outlive
// the program; `fields_` is taken from them.
void World::startProgram() {
    program_ = std::make_unique<Program>();
    programEnded_ = false;
    machineDown_ = false;
    mainTickOwed_ = false;
    boxOpen_ = false;
    goingDown_ = false;
    reminder_.reset();
    warnedOnTime_.clear();
    warned_.clear();
    focus_.reset();
    remindersCreated_ = 0;
    reminderLoadsSeen_ = 0;
    loadsScanned_ = 0;
    faultLoads_ = 0;
    loadsSpoiled_ = 0;
    spoilJob();
    fields_[0] = saved_[0];
    fields_[1] = saved_[1];
    auto& toolkit = ui();
    // Must come after `program_` is set, since `setTickCount` writes only into a live toolkit.
    setTickCount(0);
    toolkit.trayAreaRefuses = trayRefusing();
    shell_.started();
    // A refused start applies to the next start only: the failing load is armed once and the flag
    // cleared.
    if (refuseStartNext_) {
        toolkit.failingLoads.insert(&mainLayout());
        refuseStartNext_ = false;
    }
    shell::bindProgram(toolkit, services_, program_->state);
    // The hooks make the toolkit's modal show of the reminder, and any message box, run the
    // world's events inside the call, as a real nested message loop would.
    toolkit.duringModal[&reminderLayout()] = [this] { reminderLoop(); };
    toolkit.duringMessageBox = [this] { boxLoop(); };
    // When the main window cannot be loaded, no program remains; the judge is told it stopped, and
    // the events that follow find nothing running.
    if (!toolkit.loadWindow(mainLayout(), nullptr, false)) {
        act("the main window cannot be made: the program ends");
        program_.reset();
        judge_.stopped("the program could not start");
        return;
    }
    // A cut-off save is settled before the judge hears of the start, so the judge begins with the
    // pair that was actually loaded.
    if (cutOff_) {
        settleCutOff();
    }
    judge_.started(clock_, saved_[0], saved_[1]);
    act("the program starts: fields \"" + readable(toolkit.text(mainLayout(), MainWindow::hourField)) + "\" : \"" +
        readable(toolkit.text(mainLayout(), MainWindow::minuteField)) + "\"");
    // Reads the calls made during the start before the checks that follow it.
    scanCalls();
    checkAfterStart();
}

// A reminder on screen from `at`: for the occurrence whose warning half
// minute or set minute that lies in, if any.
void World::remind(std::int64_t at, const std::string& what) {
    OpenReminder opened;
    opened.openedAt = at;
    reminderMs_ = 0;
    judge_.reminderOpened(at);
    // With no occurrence around `at`, the reminder opens with no occurrence, and the story says it
    // warns of no set time.
    if (const auto around = occurrenceAround(at, kWarning, 60)) {
        opened.occurrence = *around;
        // Opening at or after the occurrence counts as late. Every occurrence warned of is
        // recorded, but only those warned of before it are added to `warnedOnTime_`.
        opened.late = at >= *around;
        warned_.insert(*around);
        if (!opened.late) {
            warnedOnTime_.insert(*around);
        }
    }
    reminder_ = opened;
    act(what + (opened.occurrence ? (opened.late ? ", late, for " : " for ") + stamp(*opened.occurrence)
                                  : ", warning of no set time"));
    hearJudge();
}

// The nested message loop of the modal reminder: the events go on inside
// it until the window is gone.
void World::reminderLoop() {
    // Opened from a tick nested in an earlier reminder's loop: that one must
    // be gone by now.
    const std::string destroyed = fakes::call({"event destroyed", reminderLayout().title});
    const auto& calls = ui().calls;
    // Only calls made since the previous reminder opened are searched; `min` keeps the start
    // inside the list when a new toolkit's list is shorter than the recorded position.
    if (depth_ > 0 && std::find(calls.begin() + static_cast<std::ptrdiff_t>(std::min(openedAtCall_, calls.size())),
                                calls.end(), destroyed) == calls.end()) {
        breakPromise("one reminder", "a second reminder window opened while one was on screen");
    }
    // Recorded before anything else in the loop, so a reminder nested later searches only this
    // one's calls.
    openedAtCall_ = calls.size();
    // `remindersCreated_` is reset on each start, while `remindersOpened_` is not; `keyStroke`
    // uses the latter to tie a held key to one particular reminder.
    ++remindersCreated_;
    ++remindersOpened_;
    remind(clock_, "the reminder opens");
    reminderHeard();
    // With `ticksUntilReminder_`, a run of ticks ends when a reminder opens: the seconds still
    // owed are dropped.
    if (ticksUntilReminder_ && pendingTicks_ > 0) {
        act("(a person turns to it: the other " + std::to_string(pendingTicks_) + " s of the run are not ticked)");
        pendingTicks_ = 0;
    }
    // The depth goes back down even when an `Unwind` exception leaves the loop.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth{depth_};
    // Also stops when the program is gone, since `ui()` cannot be asked once `program_` is reset.
    runEventsUntil([this] { return !program_ || !ui().isLoaded(reminderLayout()); });
}

// The range check's message box: task-modal, its own loop runs the events
// (the clock ticks on, a reminder may open) until a person answers it; it
// returns once whatever opened inside it is gone.
void World::boxLoop() {
    // Scanned first, so the story tells of the box opening before any event that is handled inside
    // its loop.
    scanCalls();
    // `boxOpen_` is true only while this loop runs; `mainUsable` refuses the main window for that
    // time, and the answer event checks it.
    struct Open {
        bool& open;
        explicit Open(bool& o) : open(o) { open = true; }
        ~Open() { open = false; }
    } open{boxOpen_};
    boxAnswered_ = false;
    runEventsUntil([this] { return boxAnswered_; });
}

// A nested loop's work: the ticks owed first, then the sequence's next
// events, until `done` (or the sequence is over).
void World::runEventsUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (pendingTicks_ > 0) {
            runTicks();
            continue;
        }
        // The nested loop needs more events than the sequence holds. The throw leaves every nested
        // toolkit call, and `run` then returns what it has recorded.
        if (next_ >= events_.size()) {
            throw Unwind::sequenceOver;
        }
        applyNext();
    }
}

// The main window as a person reaches it: loaded and enabled, and shown
// first from the tray icon when hidden (when `showFirst`).
bool World::mainUsable(bool showFirst) {
    // Any one of these refuses the window: no running program, a message box over it, the window
    // unloaded, or the window disabled (as it is while a reminder is open).
    if (!running() || boxOpen_ || !ui().isLoaded(mainLayout()) || !ui().state(mainLayout()).enabled) {
        return false;
    }
    // A hidden or minimised window is opened through the tray icon's left button, as a person
    // would open it, and only when the caller allows it.
    if (!ui().visible(mainLayout()) || ui().positionState(mainLayout()) == toolkit::PositionState::minimised) {
        if (!showFirst) {
            return false;
        }
        act("(the main window opened from the tray first)");
        ui().raiseTrayEvent(mainLayout(), toolkit::TrayEvent::leftButton);
    }
    // The tray event may still leave the window hidden, so its visibility is read again instead of
    // being assumed.
    return ui().visible(mainLayout());
}

// Events.

void World::applyNext() {
    // A main tick owed from a closed nested loop is delivered before the next event, in this outer
    // loop.
    payOwedTick();
    // When paying that tick ends the nested loop, the event stays unread, to be applied by the
    // loop outside.
    if (innerLoopDone()) {
        return;
    }
    const Event& event = events_[next_++];
    // The event's line is added before it is applied, so every `act` made while applying it lands
    // under it.
    story_.push_back(stamp(clock_) + "  " + describe(event));
    apply(event);
}

void World::runTicks() {
    payOwedTick();
    // Stops as soon as a nested loop is finished, leaving the rest of `pendingTicks_` to the loop
    // outside.
    while (pendingTicks_ > 0 && !innerLoopDone()) {
        --pendingTicks_;
        oneSecond();
        payOwedTick();
    }
}

void World::oneSecond() {
    // The clock and the uptime advance even with no program running; the tick count restarts at
    // the whole second.
    setClock(clock_ + 1);
    uptimeMs_ += 1000;
    setTickCount(0);
    // Daylight saving fires when the ticking clock reaches the armed second.
    if (daylightAt_ == clock_) {
        changeForDaylightSaving();
    }
    // Power requests are refused for a count of seconds; with a count of 3, they are accepted
    // again on the third second.
    if (refusePowerSeconds_ > 0 && --refusePowerSeconds_ == 0) {
        services_.requestsAccepted = true;
    }
    // Clamped so the tray refusal never counts below zero.
    trayRefuseSeconds_ = std::max(0, trayRefuseSeconds_ - 1);
    if (!running()) {
        return;
    }
    ui().trayAreaRefuses = trayRefusing();
    ui().passTrayTime(1000);
    shell_.second();
    if (reminder_ && !reminder_->closed) {
        ++reminder_->secondsOpen;
    }
    judge_.second(clock_);
    // A tick Windows delivers late comes in the next second, as one with
    // that second's own: this second has none.
    const bool lateTick = lateTickIn_ > 0 && --lateTickIn_ == 0;
    if (lateTick) {
        act("(the clock's tick of this second comes late)");
        judge_.tickLate();
        reached_.insert("a tick late, with the next second's");
    }
    startWatch();
    const bool reminderWasOpen = reminderOpen();
    // When the reminder ticks first and its tick closes it, the main tick of this second is owed
    // to the loop outside. It is paid by `payOwedTick`, not here, because this call is still
    // inside the nested loop.
    if (reminderTicksFirst_ && reminderWasOpen) {
        tickReminder();
        if (innerLoopDone()) {
            // The reminder is gone and its nested loop ends: the main
            // clock's tick of this second comes from the loop outside it.
            mainTickOwed_ = true;
            judge_.mainTickOwed();
            afterStep(false);
            return;
        }
    }
    // A late tick skips this second's main tick; its checks come with the next second's.
    const bool mainTicked = !lateTick && tickMain();
    // `running()` is asked again because the main tick may have ended the program.
    if (!reminderTicksFirst_ && reminderWasOpen && running()) {
        tickReminder();
    }
    afterStep(mainTicked);
}

// The reminder's timer ticks as often as the program asked (Windows
// delivers one tick per period), then the judge reads the count it shows;
// a window gone in its tick shows nothing.
void World::tickReminder() {
    if (!reminderOpen() || !reminder_) {
        return;
    }
    // `operator[]` yields 0 for a timer never set, and a period of 0 or less gives no ticks.
    const int period = ui().state(reminderLayout()).timerPeriods[std::string{ReminderWindow::countdownTimer}];
    if (period > 0) {
        // Whole periods of the accumulated milliseconds are delivered. With a period of 1500, the
        // three seconds give 1000 (no tick), then 2000 (one tick, 500 kept), then 1500 (one tick,
        // 0 kept).
        reminderMs_ += 1000;
        while (reminderMs_ >= period && reminderOpen()) {
            reminderMs_ -= period;
            ++reminder_->ticks;
            // The announce call is searched for only among the calls this tick made.
            const std::size_t before = ui().calls.size();
            ui().raiseTick(reminderLayout(), ReminderWindow::countdownTimer);
            if (reminderOpen()) {
                const std::string announced = fakes::call({"announce", ReminderWindow::countLabel});
                const auto& calls = ui().calls;
                shell_.countShown(ui().text(reminderLayout(), ReminderWindow::countLabel),
                                  std::find(calls.begin() + static_cast<std::ptrdiff_t>(std::min(before, calls.size())),
                                            calls.end(), announced) != calls.end());
            }
        }
    }
    // The judge always hears the count, or nothing when the reminder closed in its tick.
    judge_.countShown(reminderOpen() ? std::optional{ui().text(reminderLayout(), ReminderWindow::countLabel)}
                                     : std::nullopt);
}

// True when the main clock ticked and its tick came back in the same
// second: a tick that waited on the reminder shows the time it began with,
// and the ticks nested in it were checked on their own.
bool World::tickMain() {
    if (!running() || !ui().isLoaded(mainLayout()) ||
        ui().state(mainLayout()).timerPeriods[std::string{MainWindow::secondTimer}] <= 0) {
        return false;
    }
    const std::int64_t tickedAt = clock_;
    ui().raiseTick(mainLayout(), MainWindow::secondTimer);
    // When a reminder opened in this tick, its nested loop advanced the clock before the tick
    // returned, so the tick is not checked as having ticked.
    return clock_ == tickedAt;
}

void World::payOwedTick() {
    // Inside a still-open nested loop, the owed tick waits.
    if (!mainTickOwed_ || innerLoopDone()) {
        return;
    }
    mainTickOwed_ = false;
    if (running()) {
        afterStep(tickMain());
    }
}

void World::jump(const Event& event) {
    std::int64_t target = clock_ + event.jump.offset;
    const auto set = setTime();
    if (event.jump.anchored && set) {
        // The next occurrence whose set minute has not ended yet.
        std::int64_t occurrence = clock_ / kDay * kDay + set->first * 3600 + set->second * 60;
        while (occurrence + 60 <= clock_) {
            occurrence += kDay;
        }
        target = occurrence + event.jump.days * kDay + event.jump.offset;
    } else if (event.jump.anchored) {
        // With no set time, an anchored jump goes the offset's size, plus one second, forward.
        target = clock_ + (event.jump.offset < 0 ? -event.jump.offset : event.jump.offset) + 1;
    }
    // A sleep never moves the clock back; a target at or before now lands a day later.
    if (event.kind == Kind::sleep && target <= clock_) {
        target += kDay;
    }
    setClock(target);
    // A jump cancels any daylight change waiting for its second.
    daylightAt_.reset();
    spoilJob();
    act("the clock reads " + stamp(clock_));
    if (event.kind == Kind::sleep && running()) {
        // The person may be back at the screen: the key guards start over.
        setTickCount(0);
        ui().raiseReturnToScreen();
        if (reminder_ && !reminder_->closed) {
            reminder_->keyboardFromMs = reminder_->secondsOpen * 1000;
        }
        judge_.keyboardRetaken(true);
    }
    judge_.clockMoved(clock_, event.kind == Kind::sleep ? "a sleep" : "a clock change");
}

// Daylight saving at its own hour: the clock runs with ticks to 02:00:00,
// which reads 03:00:00 (spring), or to 03:00:00, which reads 02:00:00 again
// and the hour repeats (autumn); when that hour is not within reach, the
// event passes with nothing done.
void World::daylightSaving(const Event& event) {
    // A positive count means spring, at 02:00:00; any other count means autumn, at 03:00:00.
    const int hour = event.count > 0 ? 2 : 3;
    std::int64_t at = clock_ / kDay * kDay + hour * 3600;
    // An hour already passed today is taken tomorrow.
    if (at <= clock_) {
        at += kDay;
    }
    if (at - clock_ > kDaylightReach) {
        act("(the clock is not within an hour of " + std::to_string(hour) + ":00:00)");
        return;
    }
    daylightAt_ = at;
    daylightShift_ = event.count > 0 ? 3600 : -3600;
    // The clock reaches the hour by ordinary ticks, and `oneSecond` applies the shift when
    // `clock_` equals `daylightAt_`. From 01:59:00 in spring, this makes 60 ticks: the 60th reads
    // 02:00:00 and becomes 03:00:00.
    Event ticks;
    ticks.count = static_cast<int>(at - clock_);
    apply(ticks);
}

void World::changeForDaylightSaving() {
    // Cleared before the clock moves, so the shifted clock cannot match it and fire the change
    // again.
    daylightAt_.reset();
    setClock(clock_ + daylightShift_);
    spoilJob();
    act(std::string{daylightShift_ > 0 ? "daylight saving begins" : "daylight saving ends"} + ": the clock reads " +
        stamp(clock_));
    judge_.clockMoved(clock_, "daylight saving");
    const auto set = setTime();
    // A row is recorded only when the set hour is 2, the hour the change skips or repeats.
    if (running() && set && set->first == 2) {
        reached_.insert(daylightShift_ > 0 ? "a spring-forward at 02:00, the set time in the hour skipped"
                                           : "a fall-back at 03:00, the set time in the hour repeated");
    }
}

// Seconds owed while no program runs pass at once, daylight saving with them.
void World::passIdle() {
    const std::int64_t until = clock_ + pendingTicks_;
    pendingTicks_ = 0;
    // The change is applied when it falls within the idle span. From 01:59:50 with 20 seconds owed
    // and a spring change armed at 02:00:00, the clock stops at 02:00:00, moves to 03:00:00, then
    // ends at 02:00:10 plus 3600, which is 03:00:10.
    if (daylightAt_ && *daylightAt_ > clock_ && *daylightAt_ <= until) {
        setClock(*daylightAt_);
        changeForDaylightSaving();
        setClock(until + daylightShift_);
        return;
    }
    setClock(until);
}

// Space or Enter typed at the reminder, where the toolkit's key guard
// decides, with the length the program asked for; the judge holds its own
// second since the reminder last took the keyboard other than by a click.
void World::pressKey(const Event& event) {
    if (!reminderOpen() || !reminder_) {
        act("(no reminder on screen)");
        return;
    }
    // The times are in milliseconds from the reminder's opening. Three seconds open with an event
    // at 250 ms gives 3250; with the keyboard taken at 2000, the key comes 1250 ms after it.
    const int sinceOpened = reminder_->secondsOpen * 1000 + event.ms;
    const int withKeyboard = sinceOpened - reminder_->keyboardFromMs;
    // A `keyboardFromMs` above zero means the reminder took the keyboard again after it opened.
    if (reminder_->keyboardFromMs > 0 && sinceOpened >= Judge::kKeyGuardMs) {
        reached_.insert(withKeyboard < Judge::kKeyGuardMs ? "the reminder made active again, a key in its next second"
                                                          : "the reminder made active again, a key after that second");
    }
    // An even field is Space and an odd field is Enter; a key held down from an earlier stroke
    // makes this press do nothing.
    if (keysHeld_[event.field % 2].down) {
        act("(the key is held down)");
        return;
    }
    // The tick count is set to the event's offset within the second, so the toolkit's key guard
    // measures the same time as the judge.
    setTickCount(event.ms);
    if (event.field % 2 == 1) {
        // Enter's press and release, each judged as a stroke of its own.
        judge_.keyDown(1, withKeyboard);
        ui().raiseKey(reminderLayout(), ReminderWindow::powerOffNowButton, toolkit::GuardedKey::enter,
                      toolkit::KeyStroke::press);
        judge_.keyUp(1);
        ui().raiseKey(reminderLayout(), ReminderWindow::powerOffNowButton, toolkit::GuardedKey::enter,
                      toolkit::KeyStroke::release);
        return;
    }
    judge_.powerOffNowPressed(false, withKeyboard);
    if (!ui().raiseKeyPress(reminderLayout(), ReminderWindow::powerOffNowButton)) {
        act("(the key is ignored: " + std::to_string(withKeyboard) + " ms after the reminder took the keyboard)");
    }
}

// A key's press, an auto-repeat or its release at the reminder, where the
// toolkit's key guard decides; the judge holds its own record of when the
// reminder last took the keyboard and of the keys down then. A key that went
// down with no reminder on screen, or at a reminder now gone, went to
// another window: its later strokes do not reach this one.
void World::keyStroke(const Event& event) {
    const int index = event.field % 2;
    KeyHeld& key = keysHeld_[index];
    const auto which = index == 0 ? toolkit::GuardedKey::space : toolkit::GuardedKey::enter;
    if (event.kind == Kind::keyDown && key.down) {
        act("(the key is down already)");
        return;
    }
    if (event.kind != Kind::keyDown && !key.down) {
        act("(the key is not down)");
        return;
    }
    const bool onScreen = reminderOpen() && reminder_;
    if (event.kind == Kind::keyDown) {
        // A press records the opening count of the reminder it went down at, or 0 with none on
        // screen.
        key = KeyHeld{true, onScreen ? remindersOpened_ : 0};
    }
    // The stroke counts only at the same reminder it went down at; a reminder opened since then
    // never sees it.
    const bool here = onScreen && key.reminder == remindersOpened_;
    if (event.kind == Kind::keyUp) {
        // A release clears the key even when it is not delivered, so the next press is accepted.
        key = KeyHeld{};
    }
    if (!here) {
        act("(the key is another window's: no reminder saw it go down)");
        return;
    }
    setTickCount(event.ms);
    toolkit::KeyStroke stroke = toolkit::KeyStroke::press;
    if (event.kind == Kind::keyDown) {
        judge_.keyDown(index, reminder_->secondsOpen * 1000 + event.ms - reminder_->keyboardFromMs);
    } else if (event.kind == Kind::keyRepeat) {
        judge_.keyRepeat(index);
        stroke = toolkit::KeyStroke::repeat;
    } else {
        judge_.keyUp(index);
        stroke = toolkit::KeyStroke::release;
    }
    if (ui().raiseKey(reminderLayout(), ReminderWindow::powerOffNowButton, which, stroke)) {
        act("立即关机 clicked");
    }
}

// The person back at the screen (a resume, the display on, an unlock) with
// the reminder in front all the while: the key guards start over.
void World::returnToScreen(const Event& event) {
    if (!running()) {
        act("(no program running)");
        return;
    }
    setTickCount(event.ms);
    ui().raiseReturnToScreen();
    if (reminderOpen() && reminder_ && !reminder_->closed) {
        // The guard restarts from this moment, the same measure that `pressKey` subtracts.
        reminder_->keyboardFromMs = reminder_->secondsOpen * 1000 + event.ms;
    }
    judge_.keyboardRetaken(true);
}

// Taking the keyboard other than by a click starts the key guard over.
void World::activateReminder(const Event& event) {
    if (!reminderOpen() || !reminder_) {
        act("(no reminder on screen)");
        return;
    }
    // A field of 2 modulo 3 is a click, which leaves the key guard running; any other activation
    // restarts it.
    const bool byClick = event.field % 3 == 2;
    if (!byClick) {
        reminder_->keyboardFromMs = reminder_->secondsOpen * 1000 + event.ms;
        judge_.keyboardRetaken(false);
    }
    setTickCount(event.ms);
    ui().raiseActivated(reminderLayout(), byClick);
}

void World::setTickCount(int ms) {
    if (program_) {
        // The uptime plus the offset into the current second; the cast to 32 bits wraps it as a
        // millisecond tick count does.
        ui().tickCount = static_cast<std::uint32_t>(uptimeMs_ + ms);
    }
}

void World::apply(const Event& event) {
    // Every event starts at the whole second; handlers that carry an offset set it again.
    setTickCount(0);
    const auto& main = mainLayout();
    const auto& reminder = reminderLayout();
    switch (event.kind) {
    case Kind::ticks:
        pendingTicks_ += event.count;
        reminderTicksFirst_ = event.reminderTicksFirst;
        ticksUntilReminder_ = event.untilReminder;
        lateTickIn_ = event.lateTick;
        // With nothing running, the seconds pass at once, and every pending refusal of power and
        // tray is dropped.
        if (!running()) {
            passIdle();
            refusePowerSeconds_ = 0;
            trayRefuseSeconds_ = 0;
            services_.requestsAccepted = true;
            return;
        }
        runTicks();
        // Inside a nested loop, an ended program leaves the remaining seconds to the outer loop.
        if (!running() && depth_ == 0) {
            passIdle();
        }
        return;
    case Kind::sleep:
    // A jump falls through to `afterStep`, while daylight saving returns, its ticks having already
    // taken their own steps.
    case Kind::clockSet: jump(event); break;
    case Kind::daylightSaving: daylightSaving(event); return;
    case Kind::type:
        if (!possible(mainUsable(true), "(nothing to type into)")) {
            return;
        }
        // The field receives the GBK bytes, and `fields_` keeps the text the person typed.
        ui().setText(main, event.field == 0 ? MainWindow::hourField : MainWindow::minuteField, event.text.gbk);
        fields_[event.field] = event.text;
        judge_.typed(event.field, event.text);
        focus_ = event.field;
        spoilJob();
        break;
    case Kind::leaveField:
        if (!focus_ || !mainUsable(false)) {
            act("(no field has the focus)");
            return;
        }
        leaveField();
        break;
    case Kind::answerBox:
        if (!boxOpen_ || boxAnswered_) {
            act("(no message box)");
            return;
        }
        boxAnswered_ = true;
        act("the message box closes");
        break;
    case Kind::save:
        if (!possible(mainUsable(true), "(no window to save from)")) {
            return;
        }
        // Refusals hold only during this click, so later saves and moves write normally.
        services_.refusedFiles = event.refused;
        ui().raiseClicked(main, MainWindow::saveButton);
        services_.refusedFiles = 0;
        if (event.refused == 2) {
            reached_.insert("a save refused half-way");
        }
        // Both files or neither: a save refused half-way saved nothing.
        for (int i = 0; i < 2 && event.refused == 0; ++i) {
            saved_[i] = fields_[i];
            savedExists_[i] = true;
        }
        break;
    case Kind::restart: throw Unwind::restart;
    case Kind::powerOffNow:
    case Kind::cancel:
        if (!reminderOpen()) {
            act("(no reminder on screen)");
            return;
        }
        if (event.kind == Kind::powerOffNow) {
            // The judge and the shell judge hear of the press before the click, since the click
            // may end the program in the same call.
            judge_.powerOffNowPressed(true, 0);
        } else {
            shell_.endAsked(ShellJudge::End::cancel);
            judge_.stopped("取消关机");
        }
        ui().raiseClicked(reminder, event.kind == Kind::powerOffNow ? ReminderWindow::powerOffNowButton
                                                                    : ReminderWindow::cancelButton);
        if (event.kind == Kind::cancel) {
            programEnded_ = true;
            // The program counts as ended only when a quit was posted and both windows are gone;
            // otherwise it goes on.
            if (!ui().quitPosted || ui().isLoaded(main) || ui().isLoaded(reminder)) {
                act("a window is still there");
                shell_.wentOn();
            } else {
                act("the program ends");
                shell_.ended("no window is left", 0, ui().trayIconShown(main));
            }
            hearShell();
        }
        break;
    case Kind::closeBox:
    case Kind::escape:
        if (!reminderOpen()) {
            act("(no reminder on screen)");
            return;
        }
        // The window is destroyed only when its close query lets it go; the judge hears of a
        // closing only when the reminder is actually unloaded.
        if (ui().raiseCloseQuery(reminder)) {
            ui().destroyWindow(reminder);
        }
        if (!ui().isLoaded(reminder)) {
            judge_.reminderClosed();
            judge_.reminderClosedByPerson();
        }
        break;
    case Kind::key: pressKey(event); break;
    case Kind::keyDown:
    case Kind::keyRepeat:
    case Kind::keyUp: keyStroke(event); break;
    case Kind::returnToScreen: returnToScreen(event); break;
    case Kind::activate: activateReminder(event); break;
    case Kind::mainPowerOff:
    case Kind::mainRestart:
        if (!possible(mainUsable(true), "(no window to click in)")) {
            return;
        }
        judge_.mainButtonPressed(event.kind == Kind::mainRestart);
        ui().raiseClicked(main,
                          event.kind == Kind::mainPowerOff ? MainWindow::powerOffButton : MainWindow::restartButton);
        break;
    case Kind::closeMain:
    case Kind::minimiseMain:
        if (!possible(mainUsable(false), "(the main window is not on screen)")) {
            return;
        }
        hideMain(event.kind == Kind::closeMain);
        break;
    case Kind::trayClick:
        if (!possible(running(), "(no tray icon)")) {
            return;
        }
        // The field holds the tray event's value as it stands.
        ui().raiseTrayEvent(main, static_cast<toolkit::TrayEvent>(event.field));
        break;
    case Kind::menuShowHide:
    case Kind::menuAutostart:
    case Kind::menuQuit:
        if (!possible(running(), "(no tray icon)")) {
            return;
        }
        if (event.kind == Kind::menuQuit) {
            spoilJob();
            shell_.endAsked(ShellJudge::End::quit);
            judge_.stopped("退出");
        } else if (event.kind == Kind::menuAutostart) {
            // Told before the menu's own handler toggles the check, so the shell judge hears the
            // state it is about to switch to.
            shell_.autostartSwitched(!ui().menuChecked(main, MainWindow::autostartItem));
        }
        ui().raiseMenuSelected(main, event.kind == Kind::menuShowHide    ? MainWindow::showHideItem
                                     : event.kind == Kind::menuAutostart ? MainWindow::autostartItem
                                                                         : MainWindow::quitItem);
        if (event.kind == Kind::menuQuit) {
            shell_.wentOn();
            hearShell();
        }
        break;
    case Kind::autostartBox:
        if (!possible(mainUsable(true), "(no window to click in)")) {
            return;
        }
        // The check is toggled before the click, as a real click toggles a box before its handler
        // runs.
        ui().setChecked(main, MainWindow::autostartBox, !ui().checked(main, MainWindow::autostartBox));
        shell_.autostartSwitched(ui().checked(main, MainWindow::autostartBox));
        ui().raiseClicked(main, MainWindow::autostartBox);
        break;
    case Kind::sessionEnd:
        if (!possible(running(), "(no session to end)")) {
            return;
        }
        endSession();
        break;
    case Kind::taskbarBack:
        if (!possible(running(), "(no tray icon to lose)")) {
            return;
        }
        // Nothing of the schedule hears of it: the judge's deadlines run on.
        ui().raiseTaskbarCreated();
        if (!trayRefusing()) {
            checkTrayIcon("after the taskbar came back");
        }
        reached_.insert("the taskbar coming back");
        break;
    case Kind::refuseReminder:
    case Kind::refuseControl:
    case Kind::refuseTimer:
        if (!possible(running(), "(nothing runs)")) {
            return;
        }
        // A refused reminder lasts `count` loads; a refused control or timer lasts one.
        faultLoads_ = event.kind == Kind::refuseReminder ? event.count : 1;
        loadsSpoiled_ = 0;
        if (event.kind == Kind::refuseReminder) {
            ui().failingLoads.insert(&reminder);
        } else if (event.kind == Kind::refuseTimer) {
            ui().refusedTimers.insert({&reminder, std::string{ReminderWindow::countdownTimer}});
        } else {
            const auto& controls = reminder.controls;
            // The field picks the control to fail, taken modulo the number of controls so any
            // field value names one.
            const auto& control = controls[static_cast<std::size_t>(event.field) % controls.size()];
            ui().failingControls.insert({&reminder, std::string{control.name}});
        }
        spoilJob();
        break;
    case Kind::refusePower:
        services_.requestsAccepted = false;
        refusePowerSeconds_ = event.count;
        break;
    case Kind::refuseStart: refuseStartNext_ = true; break;
    case Kind::trayRefuses:
        if (!possible(running(), "(no tray icon to lose)")) {
            return;
        }
        refuseTray(event);
        break;
    case Kind::machineRootReadOnly:
        if (event.field != 0) {
            services_.registry.refusingWrites.insert(services::RegistryRoot::localMachine);
        } else {
            services_.registry.refusingWrites.erase(services::RegistryRoot::localMachine);
        }
        break;
    case Kind::saveCrash: saveCutOff(event); break;
    case Kind::saveUnreadable: saveWhileUnreadable(); break;
    }
    // Events reach here marked as done by a person; ticks reach `afterStep` without that mark.
    afterStep(false, true);
}

// After every step: what the program did, then the promises.
void World::afterStep(bool mainTicked, bool byPerson) {
    // With no program, there is nothing to scan or check.
    if (!program_) {
        return;
    }
    scanCalls();
    const auto& main = mainLayout();
    const auto& reminder = reminderLayout();
    const bool reminderThere = ui().isLoaded(reminder);
    // A reminder that vanished without a person closing it is recorded as closed by the program.
    if (reminder_ && !reminder_->closed && !reminderThere) {
        reminder_->closed = true;
        act("the reminder closes");
        judge_.reminderClosedByProgram();
        if (depth_ > 0) {
            // Its nested loop ends: the main clock's tick that opened it
            // goes on in this second, and may open the next one.
            judge_.mainTickOwed();
        }
    }
    if (running() && ui().isLoaded(main)) {
        if (mainTicked) {
            checkLabel();
        }
        const bool enabled = ui().state(main).enabled;
        // The promise holds that the main window is enabled exactly when no reminder is loaded.
        if (enabled == reminderThere) {
            breakPromise("the main window waits while the reminder is open",
                         std::string{"the main window is "} + (enabled ? "enabled" : "disabled") +
                             (reminderThere ? " while the reminder is open" : " with no reminder open"));
        }
    }
    // A posted quit ends the program once, because `running()` is false once `programEnded_` is
    // set.
    if (running() && ui().quitPosted) {
        programEnded_ = true;
        act("no window is left: the program ends");
        shell_.ended("no window is left", 0, ui().trayIconShown(main));
        hearShell();
    }
    if (running()) {
        // The shell judge checks the shell's view, told whether this step was a tick rather than a
        // person's event.
        shell_.check(clock_, shellView(), !byPerson);
        hearShell();
    }
    checkFiles();
    watchJob();
    judge_.stepDone(clock_);
    hearJudge();
    // The machine going down is raised only after the step is fully recorded and judged.
    if (goingDown_) {
        act("the machine goes down");
        judge_.stopped("the machine went down");
        throw Unwind::machineDown;
    }
}

// The calls the story tells of, once each.
void World::scanCalls() {
    auto& calls = ui().calls;
    const std::string reminderLoad = fakes::call({"loadWindow", reminderLayout().title});
    const std::string mainVisible = fakes::call({"setVisible", mainLayout().title, ""});
    // Each load is reported to the judge exactly once, tracked by `loadsScanned_`.
    for (; loadsScanned_ < ui().loads.size(); ++loadsScanned_) {
        const auto& [window, loadedAlready] = ui().loads[loadsScanned_];
        if (window == &reminderLayout()) {
            judge_.reminderLoaded(loadedAlready);
        }
    }
    for (; program_->scanned < calls.size(); ++program_->scanned) {
        const std::string& line = calls[program_->scanned];
        if (startsWith(line, reminderLoad)) {
            ++reminderLoadsSeen_;
            // Only loads beyond those already counted as created are new reminders; a reload of
            // one already open is told apart below.
            if (reminderLoadsSeen_ > remindersCreated_) {
                remindersCreated_ = reminderLoadsSeen_;
                if (!ui().failingLoads.empty() || !ui().failingControls.empty() || !ui().refusedTimers.empty()) {
                    act("the reminder window cannot be made");
                    judge_.reminderCouldNotBeMade();
                    // The faults stay armed until `faultLoads_` loads have failed. With 2, the
                    // first failure counts 1 and continues; the second clears the faults and
                    // records a row.
                    if (++loadsSpoiled_ < faultLoads_) {
                        continue;
                    }
                    if (loadsSpoiled_ > 1) {
                        reached_.insert("a fault that lasts two loads");
                    }
                    loadsSpoiled_ = 0;
                    ui().failingLoads.clear();
                    ui().failingControls.clear();
                    ui().refusedTimers.clear();
                } else {
                    act("the reminder window is loaded again while it is open");
                }
            }
        } else if (startsWith(line, "messageBox ")) {
            // Skips the "messageBox " prefix (11 characters) and stops before " flags=", leaving
            // the box's text.
            act("message box \"" + readable(line.substr(11, line.find(" flags=") - 11)) + "\" opens");
        } else if (startsWith(line, mainVisible)) {
            // The call's last character holds the visibility flag, '1' for shown.
            act(line.back() == '1' ? "the main window shows" : "the main window hides");
        } else if (startsWith(line, "setMenuChecked ")) {
            act("开机自动运行 " + std::string{line.back() == '1' ? "on" : "off"});
        }
    }
}

// 保存关机时间, and the power goes after `count` of the save's steps on
// disk: the machine starts again.
void World::saveCutOff(const Event& event) {
    if (!possible(mainUsable(true), "(no window to save from)")) {
        return;
    }
    // The fake services count the save's disk steps and throw `fakes::Crash` once
    // `stepsBeforeCrash` of them are done.
    services_.steps = 0;
    services_.stepsBeforeCrash = event.count;
    bool cut = false;
    try {
        ui().raiseClicked(mainLayout(), MainWindow::saveButton);
    } catch (const fakes::Crash&) {
        cut = true;
    }
    // Counting is turned off again with -1, whether the save finished or not.
    services_.stepsBeforeCrash = -1;
    if (!cut) {
        act("the save is done before the power goes");
        for (int i = 0; i < 2; ++i) {
            saved_[i] = fields_[i];
            savedExists_[i] = true;
        }
    } else {
        act("the power goes in the middle of the save");
        judge_.saveCutOff(saved_[0], saved_[1], fields_[0], fields_[1]);
        // Both pairs stay in doubt until the next start shows which one was loaded.
        cutOff_ = std::pair{fields_[0], fields_[1]};
    }
    // A power cut or not, the machine starts again.
    throw Unwind::restart;
}

// The start after a cut-off save shows one pair or the other; the world
// goes on with the one it shows, once the judge let it pass.
void World::settleCutOff() {
    const std::string hour = ui().text(mainLayout(), MainWindow::hourField);
    const std::string minute = ui().text(mainLayout(), MainWindow::minuteField);
    // The judge compares what the fields show against both pairs; true means the typed pair was
    // loaded.
    const bool typed = judge_.loadedAfterCutOff(hour, minute);
    hearJudge();
    if (typed) {
        saved_[0] = cutOff_->first;
        saved_[1] = cutOff_->second;
        savedExists_[0] = savedExists_[1] = true;
    }
    act(std::string{"the start finds the save cut off and settles on the pair "} + (typed ? "typed" : "saved before"));
    cutOff_.reset();
    fields_[0] = saved_[0];
    fields_[1] = saved_[1];
    reached_.insert("a save cut off by a crash, then a start");
}

// The old hour cannot be read: the save writes nothing.
void World::saveWhileUnreadable() {
    if (!possible(mainUsable(true), "(no window to save from)")) {
        return;
    }
    // Reading "1.txt" is refused only for this one click.
    services_.refusedReads = {"1.txt"};
    ui().raiseClicked(mainLayout(), MainWindow::saveButton);
    services_.refusedReads.clear();
    act("1.txt could not be read");
}

std::optional<Broken> World::run() {
    try {
        // An `Unwind` during the first start ends the run with what was recorded.
        startProgram();
    } catch (Unwind) {
        return broken_;
    }
    // Runs until the events are used up and no ticks are still owed.
    while (next_ < events_.size() || pendingTicks_ > 0) {
        try {
            if (pendingTicks_ > 0) {
                // Ticks left over when a nested loop unwound are told as an unnumbered line, since
                // they belong to no event.
                story_.push_back(kGoesOn + stamp(clock_) + "  (" + std::to_string(pendingTicks_) +
                                 " s of ticks go on)");
                // An event of zero ticks adds none, but runs the ticks still owed through `apply`.
                apply(Event{Kind::ticks, 0});
            } else {
                applyNext();
            }
            // The program object is dropped only after the step that ended it has been fully
            // handled.
            if (programEnded_ && program_) {
                program_.reset();
            }
        } catch (const fakes::ProgramEnded& ended) {
            // An exit code from the program is judged; a broken promise ends the run.
            const auto broken = programEnded(ended.code);
            program_.reset();
            if (broken) {
                return broken;
            }
        } catch (Unwind why) {
            switch (why) {
            case Unwind::sequenceOver: return broken_;
            case Unwind::broken: return broken_;
            // The machine stays down: no program exists, and `running()` stays false until a
            // restart.
            case Unwind::machineDown:
                program_.reset();
                machineDown_ = true;
                goingDown_ = false;
                break;
            // A restart builds a new program on the files as saved and records a second start.
            case Unwind::restart:
                program_.reset();
                reached_.insert("a second start");
                try {
                    startProgram();
                } catch (Unwind) {
                    return broken_;
                }
                break;
            }
        }
    }
    return broken_;
}

} // namespace tavmoor::simulation
