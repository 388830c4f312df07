#include "schedule/clock_tick.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/clock_label.h"
#include "schedule/reminder_countdown.h"
#include "system/power.h"

#include <vector>

namespace tavmoor::schedule {

using layouts::MainWindow;

namespace {

// The texts of the hour and minute fields, as one tick reads them.
struct TimeFields {
    toolkit::Text hour;
    toolkit::Text minute;
};

TimeFields readTimeFields(toolkit::Toolkit& ui) {
    const auto& main = layouts::mainWindow();
    return {ui.text(main, MainWindow::hourField), ui.text(main, MainWindow::minuteField)};
}

// Opens the reminder window as a modal dialog when it is due, in the minute
// before the set time or late, inside an unwarned set minute; true when it
// was opened. The call returns once the reminder window is gone: meanwhile
// this clock ticks on, nested, and finds the occurrence already marked.
// A reminder whose window could not be made warned nobody: the occurrence
// stays unwarned, so the next tick tries again and nothing is powered off.
// A reminder still open for an earlier occurrence (the computer slept
// through its countdown and woke a day later, or the clock was moved by
// about a day) is not reused, with its leftover count: it closes, and the
// tick that opened it, waiting below, opens the new occurrence's once it is
// gone.
bool openReminderIfDue(toolkit::Toolkit& ui, const services::LocalTime& now, const TimeFields& fields,
                       RemindersShown& reminderShown) {
    const auto& main = layouts::mainWindow();
    const auto due = reminderToOpen(now, setTimeOf(fields.hour, fields.minute), reminderShown);
    if (!due) {
        return false;
    }
    if (ui.isLoaded(layouts::reminderWindow())) {
        closeReminder(ui);
        return false;
    }
    reminderShown.push_back(*due);
    if (!ui.loadWindow(layouts::reminderWindow(), &main, true)) {
        std::erase(reminderShown, *due);
        return false;
    }
    return true;
}

void showTime(toolkit::Toolkit& ui, const services::LocalTime& now) {
    ui.setText(layouts::mainWindow(), MainWindow::clockLabel, clockLabel(now));
}

// During a set minute whose reminder was on screen before it, this asks
// again on every tick, until the machine goes down or the minute ends; so
// does a late reminder the person closed, from its count's end until its
// occurrence is over. A refused request is not reported.
void requestPowerOffIfDue(services::Services& services, const services::LocalTime& now, const TimeFields& fields,
                          const RemindersShown& reminderShown, std::optional<ClosedLateReminder>& lateClose) {
    const bool lateCloseAsks = closedLateReminderAsks(lateClose, now, setTimeOf(fields.hour, fields.minute));
    if (exactTimeDue(now, fields.hour, fields.minute, reminderShown) || lateCloseAsks) {
        system::shutDownSystem(services, system::PowerKind::powerOff, true);
    }
}

} // namespace

void showClock(toolkit::Toolkit& ui, services::Services& services) { showTime(ui, services.localTime()); }

// The clock is read once: the label and both triggers see the same moment,
// so no hour and minute from two neighbouring seconds can combine into a
// time nobody set. The fields are read once too.
// A tick that opened a reminder asks for nothing once it is gone: the ticks
// nested in its wait asked in their own seconds. It only opens the reminder
// that became due meanwhile, the clock and the fields read afresh (time has
// passed, and the user could change the fields): another occurrence's, for
// which the one on screen made way, or the changed set time's. The label
// shows that fresh reading.
void clockTick(toolkit::Toolkit& ui, services::Services& services, RemindersShown& reminderShown,
               std::optional<ClosedLateReminder>& lateClose) {
    const auto& main = layouts::mainWindow();
    const services::LocalTime now = services.localTime();
    showTime(ui, now);
    const TimeFields fields = readTimeFields(ui);
    if (!openReminderIfDue(ui, now, fields, reminderShown)) {
        requestPowerOffIfDue(services, now, fields, reminderShown, lateClose);
        return;
    }
    // The reminder's cancel button destroys the main window while this tick
    // waits: then there is nothing left to do. The clock read afresh is
    // shown: the computer may have slept, or the clock been set, since the
    // last tick inside the reminder's wait.
    bool opened = true;
    while (opened && ui.isLoaded(main)) {
        const services::LocalTime later = services.localTime();
        showTime(ui, later);
        opened = openReminderIfDue(ui, later, readTimeFields(ui), reminderShown);
    }
}

void bindClock(toolkit::Toolkit& ui, services::Services& services, RemindersShown& reminderShown,
               std::optional<ClosedLateReminder>& lateClose) {
    ui.onTick(layouts::mainWindow(), MainWindow::secondTimer,
              [&ui, &services, &reminderShown, &lateClose] { clockTick(ui, services, reminderShown, lateClose); });
}

} // namespace tavmoor::schedule
