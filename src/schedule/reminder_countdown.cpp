#include "schedule/reminder_countdown.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/number_text.h"
#include "system/power.h"

#include <cmath>
#include <limits>

namespace tavmoor::schedule {

using layouts::ReminderWindow;

namespace {

constexpr int kTickPeriod = 1000;
// A key typed for another window as the reminder opens, or as it takes the
// keyboard later other than by a click (the window in front of it closed,
// Alt+Tab), or one that wakes the screen or lights it after an unlock, must
// not press 立即关机, which has the focus: a forced power-off
// loses the unsaved work of every program. A second is enough for a key in
// flight; a click is always meant and acts at once.
constexpr int kPowerOffKeyGuardMs = 1000;

} // namespace

// A caption beyond int (or not a number at all) must not reach the
// conversion, where it would be undefined.
int countdownStart(const toolkit::Text& caption) {
    const double value = std::trunc(textToNumber(caption));
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    return static_cast<int>(value < kLowest ? kLowest : value > kHighest ? kHighest : value);
}

toolkit::Text countdownText(int remaining) {
    const std::string digits = std::to_string(remaining);
    return remaining < 10 ? "0" + digits : digits;
}

bool countAnnounced(int remaining) { return remaining == 20 || remaining == 10 || (remaining >= 1 && remaining <= 5); }

// The count starts from what the label says, so the layout decides it.
// A screen-reader user hears the warning and the count as the window opens,
// as a sighted user sees them, not only the focused button.
void reminderCreated(toolkit::Toolkit& ui, int& countdownRemaining) {
    const auto& reminder = layouts::reminderWindow();
    countdownRemaining = countdownStart(ui.text(reminder, ReminderWindow::countLabel));
    ui.setTimerPeriod(reminder, ReminderWindow::countdownTimer, kTickPeriod);
    ui.setKeyGuard(reminder, ReminderWindow::powerOffNowButton, kPowerOffKeyGuardMs);
    ui.announce(reminder, ReminderWindow::messageLabel);
    ui.announce(reminder, ReminderWindow::countLabel);
}

// Closed as its close box closes it: the main window is enabled again. The
// count stops at once, though the window goes only after this handler.
void closeReminder(toolkit::Toolkit& ui) {
    const auto& reminder = layouts::reminderWindow();
    ui.setTimerPeriod(reminder, ReminderWindow::countdownTimer, 0);
    ui.destroyWindow(reminder);
}

// The count goes by its ticks, not by the clock: a clock set back leaves it
// running to its end. The clock only ends a countdown whose occurrence is
// over, so a computer woken hours after the set time is not powered off.
// The first tick shows the starting count once more; the one that finds the
// count spent shows 00 and asks for power-off, 29 s after the opening for a
// start of 28.
void reminderTick(toolkit::Toolkit& ui, services::Services& services, int& countdownRemaining,
                  const RemindersShown& reminderShown) {
    if (!reminderShown.empty() && occurrenceIsOver(services.localTime(), reminderShown.back().occurrence)) {
        countdownRemaining = kCountdownStopped;
        closeReminder(ui);
        return;
    }
    const auto& reminder = layouts::reminderWindow();
    ui.setText(reminder, ReminderWindow::countLabel, countdownText(countdownRemaining));
    if (countAnnounced(countdownRemaining)) {
        ui.announce(reminder, ReminderWindow::countLabel);
    }
    if (countdownRemaining > 0) {
        --countdownRemaining;
        return;
    }
    ui.setTimerPeriod(reminder, ReminderWindow::countdownTimer, 0);
    countdownRemaining = kCountdownStopped;
    system::shutDownSystem(services, system::PowerKind::powerOff, true);
    // Closed whatever the answer: the clock asks again during the set minute.
    ui.destroyWindow(reminder);
}

// A reminder the program closes at its count's end, or as overdue, has its
// count stopped first; 取消关机 takes the main window, and its clock, first.
// What is left is the person's close, and one reminder giving way to
// another occurrence's: what that one leaves, the clock forgets on its next
// tick (its occurrence is over, lies ahead, or is no longer the time set).
void reminderDestroyed(toolkit::Toolkit& ui, int& countdownRemaining, const RemindersShown& reminderShown,
                       std::optional<ClosedLateReminder>& lateClose) {
    if (ui.isLoaded(layouts::mainWindow())) {
        lateClose = lateReminderClosed(reminderShown, countdownRemaining);
    }
    countdownRemaining = kCountdownStopped;
}

void powerOffNow(services::Services& services) { system::shutDownSystem(services, system::PowerKind::powerOff, true); }

// Cancelling ends the program: with both windows gone the message loop
// ends. The main window goes first, with its clock, so the set minute asks
// for nothing; the clock tick waiting on this dialog then finds it gone.
void cancelShutdown(toolkit::Toolkit& ui) {
    const auto& main = layouts::mainWindow();
    ui.loadWindow(main, nullptr, false);
    ui.destroyWindow(main);
    ui.destroyWindow(layouts::reminderWindow());
}

void bindReminder(toolkit::Toolkit& ui, services::Services& services, int& countdownRemaining,
                  const RemindersShown& reminderShown, std::optional<ClosedLateReminder>& lateClose) {
    const auto& reminder = layouts::reminderWindow();
    ui.onCreated(reminder, [&ui, &countdownRemaining] { reminderCreated(ui, countdownRemaining); });
    ui.onDestroyed(reminder, [&ui, &countdownRemaining, &reminderShown, &lateClose] {
        reminderDestroyed(ui, countdownRemaining, reminderShown, lateClose);
    });
    ui.onTick(reminder, ReminderWindow::countdownTimer, [&ui, &services, &countdownRemaining, &reminderShown] {
        reminderTick(ui, services, countdownRemaining, reminderShown);
    });
    ui.onClicked(reminder, ReminderWindow::powerOffNowButton, [&services] { powerOffNow(services); });
    ui.onClicked(reminder, ReminderWindow::cancelButton, [&ui] { cancelShutdown(ui); });
}

} // namespace tavmoor::schedule
