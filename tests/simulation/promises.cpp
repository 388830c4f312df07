// The promises, from the README, checked against the world's own record
// of what the person did and saw: the fields' texts as typed and what they
// mean, the saves that went through, when each reminder opened and how long
// it counted, and what the program asked of Windows.
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "simulation/world.h"

#include <string>

namespace tavmoor::simulation {

using layouts::MainWindow;

namespace {

// The clock label as a person reads the running date and time: year, month
// and day, then the time down to its last field that is not zero.
std::string expectedLabel(std::int64_t clock) {
    const services::LocalTime t = localTimeOf(clock);
    const auto part = [](int value, const char* unit) { return std::to_string(value) + unit; };
    std::string text = part(t.year, "\xc4\xea") + part(t.month, "\xd4\xc2") + part(t.day, "\xc8\xd5");
    if (t.hour != 0 || t.minute != 0 || t.second != 0) {
        text += part(t.hour, "\xca\xb1");
    }
    if (t.minute != 0 || t.second != 0) {
        text += part(t.minute, "\xb7\xd6");
    }
    if (t.second != 0) {
        text += part(t.second, "\xc3\xeb");
    }
    return text;
}

} // namespace

void World::checkLabel() {
    const std::string label = ui().text(layouts::mainWindow(), MainWindow::clockLabel);
    if (label != expectedLabel(clock_)) {
        breakPromise("the clock is right",
                     "after a tick at " + stamp(clock_) + " the label shows \"" + readable(label) + "\"");
    }
}

// From the moment the window exists, before its first tick.
void World::checkLabelAtStart() {
    const std::string label = ui().text(layouts::mainWindow(), MainWindow::clockLabel);
    if (label != expectedLabel(clock_)) {
        breakPromise("the clock label shows the date and time from the start",
                     "the program started at " + stamp(clock_) + " and the label shows \"" + readable(label) + "\"");
    }
}

void World::checkAfterStart() {
    const std::string_view fields[2] = {MainWindow::hourField, MainWindow::minuteField};
    for (int i = 0; i < 2; ++i) {
        const std::string shown = ui().text(layouts::mainWindow(), fields[i]);
        if (shown != saved_[i].gbk) {
            breakPromise("nothing lost", std::string{"after a start the "} + (i == 0 ? "hour" : "minute") +
                                             " field shows \"" + readable(shown) + "\", but the last save wrote \"" +
                                             readable(saved_[i].gbk) + "\"");
        }
    }
    checkLabelAtStart();
    if (!trayRefusing()) {
        checkTrayIcon("after a start");
    }
}

// It lives in the notification area: its icon is shown there while it runs.
void World::checkTrayIcon(const std::string& when) {
    if (!ui().trayIconShown(layouts::mainWindow())) {
        breakPromise("it lives in the tray", when + " the notification area shows no Tavmoor icon");
    }
}

// The time the fields set and the occurrences around a moment, as the
// judge reads the fields.
std::optional<std::pair<int, int>> World::setTime() const { return judge_.setTime(); }

std::optional<std::int64_t> World::occurrenceAround(std::int64_t moment, int before, int after) const {
    return judge_.occurrenceAround(moment, before, after);
}

// The judge's notes go into the story, and its verdict breaks the promise.
void World::hearJudge() {
    for (const auto& note : judge_.takeNotes()) {
        act(note);
    }
    if (const auto& verdict = judge_.verdict()) {
        breakPromise(verdict->promise, verdict->what);
    }
}

void World::checkFiles() {
    // A save cut off by a crash is the next start's to settle.
    if (cutOff_) {
        return;
    }
    for (const auto& [name, bytes] : services_.files) {
        if (name != kFiles[0] && name != kFiles[1]) {
            breakPromise("nothing left behind", "the folder holds \"" + readable(name) + "\" after the step");
        }
    }
    for (int i = 0; i < 2; ++i) {
        const auto found = services_.files.find(kFiles[i]);
        const bool there = found != services_.files.end();
        if ((there ? found->second : std::string{}) != saved_[i].gbk) {
            breakPromise("nothing lost",
                         std::string{kFiles[i]} + " holds \"" + (there ? readable(found->second) : "(no file)") +
                             "\", but the last save that went through wrote \"" + readable(saved_[i].gbk) + "\"");
        }
    }
}

void World::spoilJob() {
    if (watch_) {
        watch_->spoiled = true;
    }
}

// A clock that runs with ticks from the warning half minute's first second
// to the set minute's last, with a time set and nobody cancelling, quitting
// or typing: something asks for power-off in that window.
void World::watchJob() {
    if (!running()) {
        spoilJob();
    }
    if (watch_ && clock_ >= watch_->setMinute + 59) {
        const JobWatch watched = *watch_;
        watch_.reset();
        setMinutesRunThrough_ += watched.spoiled ? 0 : 1;
        // Closed early, the reminder leaves the set minute to the clock's
        // exact-time trigger, which reads the fields as numbers as the
        // warning does: it asks however the time is written.
        if (!watched.spoiled) {
            breakPromise("it does its job", "the clock ran with ticks from " + stamp(watched.setMinute - kWarning) +
                                                " through the set minute, and nothing asked for power-off");
        }
    }
}

// The warning half minute's first second, reached by a tick.
void World::startWatch() {
    const auto occurrence = occurrenceAround(clock_, kWarning, 0);
    if (watch_ || !occurrence || clock_ != *occurrence - kWarning) {
        return;
    }
    const bool faulty = !ui().failingLoads.empty() || !ui().failingControls.empty() || !ui().refusedTimers.empty();
    // One reminder per occurrence: one already shown (the clock was set
    // back through its warning) is not shown again, and a late one closed
    // with its close box or Esc left that occurrence to nobody.
    watch_ = JobWatch{*occurrence, faulty || reminderOpen() || warned_.contains(*occurrence)};
}

void World::powerRequested(unsigned flags, bool accepted) {
    const bool powerOff = (flags & 8u) != 0 || (flags & 3u) == 1;
    act(std::string{"asks for "} + (powerOff ? "power-off" : "a restart") + (accepted ? "" : " (refused)"));
    if (watch_ && powerOff && clock_ >= watch_->setMinute - kWarning && clock_ < watch_->setMinute + 60) {
        // The job is done.
        setMinutesRunThrough_ += watch_->spoiled ? 0 : 1;
        watch_.reset();
    }
    if (programEnded_) {
        breakPromise("nothing is asked once the program has ended", "a power request after the program ended");
    }
    if (accepted) {
        goingDown_ = true;
    }
    judge_.powerAsked(clock_, !powerOff);
    if (!accepted) {
        judge_.powerRefused();
    }
    hearJudge();
}

void World::breakPromise(const std::string& promise, const std::string& what) {
    if (!broken_) {
        broken_ = Broken{promise, what};
        act("PROMISE BROKEN: " + promise + ": " + what);
    }
    throw Unwind::broken;
}

} // namespace tavmoor::simulation
