/*
 * Helpers over the toolkit and services doubles for the timeline tests: they format a test time,
 * write field texts straight into the main window's state, move the test clock and tick once, and
 * count the forced power-off requests among the recorded power calls.
 */
#include "fakes/timeline.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"

#include <algorithm>
#include <cstdio>

namespace tavmoor::fakes {

using layouts::MainWindow;

std::string stamp(const services::LocalTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

void setFields(FakeToolkit& ui, std::string_view hour, std::string_view minute) {
    auto& texts = ui.state(layouts::mainWindow()).texts;
    texts.insert_or_assign(std::string{MainWindow::hourField}, std::string{hour});
    texts.insert_or_assign(std::string{MainWindow::minuteField}, std::string{minute});
}

void tickAt(FakeToolkit& ui, FakeServices& services, const services::LocalTime& time) {
    // Set before the tick, because the tick handler reads the time from the services double.
    services.now = time;
    ui.raiseTick(layouts::mainWindow(), MainWindow::secondTimer);
}

int powerOffRequests(const FakeServices& services) {
    return static_cast<int>(std::count(services.powerCalls.begin(), services.powerCalls.end(), kPowerOffRequest));
}

} // namespace tavmoor::fakes
