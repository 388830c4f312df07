// The world's side of the shell judge: what a person sees of the main
// window, the tray, 开机自动运行 and the Run value, the range check's box and
// what a screen reader hears, handed to the judge step by step; and how
// the program ends.
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "simulation/world.h"

#include <algorithm>
#include <string>

namespace tavmoor::simulation {

using layouts::MainWindow;
using layouts::ReminderWindow;

namespace {

bool calledSince(const std::vector<std::string>& calls, std::size_t from, const std::string& line) {
    return std::find(calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())), calls.end(), line) !=
           calls.end();
}

} // namespace

ShellView World::shellView() {
    const auto& main = layouts::mainWindow();
    ShellView view;
    view.mainThere = ui().isLoaded(main);
    view.trayIcon = ui().trayIconShown(main);
    view.trayRefusing = ui().trayAreaRefuses;
    view.trayAdds = ui().trayAddsTried();
    if (view.mainThere) {
        view.mainShown = ui().visible(main) && ui().positionState(main) != toolkit::PositionState::minimised;
        view.boxChecked = ui().checked(main, MainWindow::autostartBox);
        view.itemChecked = ui().menuChecked(main, MainWindow::autostartItem);
    }
    const services::RegistryRoot roots[2] = {services::RegistryRoot::localMachine, services::RegistryRoot::currentUser};
    for (int i = 0; i < 2; ++i) {
        view.runValue[i] = services_.registry.value(roots[i], ShellJudge::kRunKey, ShellJudge::kRunValue).has_value();
    }
    view.machineRootWritable = !services_.registry.refusingWrites.contains(services::RegistryRoot::localMachine);
    return view;
}

void World::hearShell() {
    if (const auto& verdict = shell_.verdict()) {
        breakPromise(verdict->promise, verdict->what);
    }
}

// As the reminder opens: its warning and its count read out since it was loaded.
void World::reminderHeard() {
    const auto& calls = ui().calls;
    const std::string load = fakes::call({"loadWindow", layouts::reminderWindow().title});
    std::size_t loaded = calls.size();
    while (loaded > 0 && calls[loaded - 1].rfind(load, 0) != 0) {
        --loaded;
    }
    const bool warning = calledSince(calls, loaded, fakes::call({"announce", ReminderWindow::messageLabel}));
    const bool count = calledSince(calls, loaded, fakes::call({"announce", ReminderWindow::countLabel}));
    shell_.reminderOpened(ui().text(layouts::reminderWindow(), ReminderWindow::countLabel), warning, count);
    hearShell();
}

// The focus leaves the field last typed in: the range check's boxes it
// shows are counted (the box's own loop runs the events meanwhile).
void World::leaveField() {
    const int field = *focus_;
    const std::size_t before = ui().messageBoxes.size();
    ui().raiseLostFocus(layouts::mainWindow(), field == 0 ? MainWindow::hourField : MainWindow::minuteField);
    if (!running()) {
        return;
    }
    const auto& boxes = ui().messageBoxes;
    const auto shown = std::count_if(boxes.begin() + static_cast<std::ptrdiff_t>(std::min(before, boxes.size())),
                                     boxes.end(),
                                     [](const auto& box) { return box.text == ShellJudge::kRangeMessage; });
    if (boxes.size() == before) {
        focus_.reset(); // after a message the focus is back in the field
    }
    shell_.fieldLeft(field, fields_[field], static_cast<int>(shown));
    hearShell();
}

void World::hideMain(bool byCloseBox) {
    const auto& main = layouts::mainWindow();
    shell_.hideAsked(byCloseBox ? "the close box" : "minimise");
    if (!byCloseBox) {
        ui().setPositionState(main, toolkit::PositionState::minimised);
    } else if (ui().raiseCloseQuery(main)) {
        ui().destroyWindow(main);
    }
}

// Windows asks the main window whether the session may end, then closes it.
void World::endSession() {
    const auto& main = layouts::mainWindow();
    shell_.endAsked(ShellJudge::End::sessionEnd);
    ui().raiseWindowMessage(main, toolkit::kWmQueryEndSession);
    const bool allowed = ui().raiseCloseQuery(main);
    shell_.sessionEndAnswered(allowed);
    hearShell();
    act("the session ends");
    judge_.stopped("the session ended");
    spoilJob();
    throw Unwind::machineDown;
}

// The taskbar comes back (Explorer restarted, or late at sign-in), not
// ready for icons yet: every add is refused for `count` seconds.
void World::refuseTray(const Event& event) {
    trayRefuseSeconds_ = event.count;
    ui().trayAreaRefuses = true;
    shell_.trayRefused(event.count);
    ui().raiseTaskbarCreated();
}

bool World::trayRefusing() const { return trayRefuseSeconds_ > 0; }

// The program ended by its own call: after 退出 (or the session's end), with
// code 0 and no tray icon left; any other end breaks a promise.
std::optional<Broken> World::programEnded(int code) {
    act("the program ends with code " + std::to_string(code));
    shell_.ended("it ended itself", code, ui().trayIconShown(layouts::mainWindow()));
    if (const auto& verdict = shell_.verdict(); verdict && !broken_) {
        broken_ = Broken{verdict->promise, verdict->what};
        act("PROMISE BROKEN: " + verdict->promise + ": " + verdict->what);
    }
    return broken_;
}

} // namespace tavmoor::simulation
