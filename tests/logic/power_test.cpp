// The power operation: its decision as one table, the privilege step and the
// request against the services double, and the two buttons that call it.
#include "system/power.h"

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "system/power_buttons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavmoor::system {

using layouts::MainWindow;

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// One row of the decision table: a kind, whether the request is forced, and the flags exitFlagsFor
// must return, where nullopt means the kind names no request.
struct DecisionCase {
    PowerKind kind;
    bool force;
    std::optional<unsigned> flags;
};

// Forcing adds 4 to the kind's flags in every row: power-off 8 becomes 12 and restart 2 becomes 6.
// The values 2 and -1 cast to PowerKind lie outside the two named kinds and give no flags.
TEST(PowerDecision, ChoosesTheFlagsOfTheRequest) {
    // clang-format off
    const std::vector<DecisionCase> cases{
        {PowerKind::powerOff, true, 12u}, // EWX_POWEROFF with EWX_FORCE
        {PowerKind::powerOff, false, 8u},
        {PowerKind::restart, true, 6u},   // EWX_REBOOT with EWX_FORCE
        {PowerKind::restart, false, 2u},
        {PowerKind{2}, true, std::nullopt}, // names no kind
        {PowerKind{-1}, true, std::nullopt},
    };
    // clang-format on
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(exitFlagsFor(cases[i].kind, cases[i].force), cases[i].flags);
    }
}

// Each test gets fresh services, whose powerCalls log records every privilege and request call in
// order; the tests compare that log whole.
class PowerOperation : public testing::Test {
protected:
    fakes::FakeServices services;
};

// The four calls each attempt makes before it may ask: the token is opened, the privilege looked
// up and adjusted, and the token closed again, all before the request.
const std::vector<std::string> kPrivilegeStep{
    "openProcessToken 0x28",
    "lookupPrivilegeValue SeShutdownPrivilege",
    "adjustPrivilege 19:0 attributes=2",
    "closeToken",
};

// The whole log of one successful attempt: the privilege step followed by the given request line.
std::vector<std::string> privilegeStepThen(const std::string& request) {
    auto calls = kPrivilegeStep;
    calls.push_back(request);
    return calls;
}

TEST_F(PowerOperation, EnablesTheShutdownPrivilegeThenMakesTheRequest) {
    const std::vector<std::pair<PowerKind, std::string>> cases{
        {PowerKind::powerOff, "exitWindows 12"},
        {PowerKind::restart, "exitWindows 6"},
    };
    for (const auto& [kind, request] : cases) {
        SCOPED_TRACE(request);
        // The services outlive each pass of the loop, so the log is cleared to compare one attempt
        // alone.
        services.powerCalls.clear();
        EXPECT_TRUE(shutDownSystem(services, kind, true));
        EXPECT_THAT(services.powerCalls, ElementsAreArray(privilegeStepThen(request)));
    }
}

// Called without the force argument, the kinds send their unforced flags, 8 and 2, each after its
// own privilege step.
TEST_F(PowerOperation, AnOmittedForceCountsAsFalse) {
    shutDownSystem(services, PowerKind::powerOff);
    shutDownSystem(services, PowerKind::restart);
    auto both = privilegeStepThen("exitWindows 8");
    const auto restart = privilegeStepThen("exitWindows 2");
    both.insert(both.end(), restart.begin(), restart.end());
    EXPECT_THAT(services.powerCalls, ElementsAreArray(both));
}

// Refused before the token is touched: the log stays empty for every out-of-range kind, as the
// nullopt rows of the table require.
TEST_F(PowerOperation, AKindOutOfRangeMakesNoCallAtAll) {
    for (const int kind : {2, 3, -1, 100}) {
        EXPECT_FALSE(shutDownSystem(services, PowerKind{kind}, true)) << kind;
    }
    EXPECT_THAT(services.powerCalls, IsEmpty());
}

// Whatever error is left after the adjustment, the attempt fails once the token is closed: the log
// ends at closeToken with no exitWindows line.
TEST_F(PowerOperation, AnyLastErrorAfterTheAdjustmentFailsTheStepAndNoRequestFollows) {
    for (const unsigned long error : {1300ul, 5ul, 87ul}) {
        SCOPED_TRACE(error);
        services.powerCalls.clear();
        services.adjustLastError = error;
        EXPECT_FALSE(shutDownSystem(services, PowerKind::powerOff, true));
        EXPECT_THAT(services.powerCalls, ElementsAreArray(kPrivilegeStep));
    }
}

// When the token will not open, the log holds that one call: nothing is looked up, adjusted or
// closed.
TEST_F(PowerOperation, ATokenThatCannotBeOpenedFailsTheStep) {
    services.tokenOpens = false;
    EXPECT_FALSE(shutDownSystem(services, PowerKind::restart, true));
    EXPECT_THAT(services.powerCalls, ElementsAre("openProcessToken 0x28"));
}

// A request the services refuse makes shutDownSystem return false for both kinds.
TEST_F(PowerOperation, ARefusedRequestIsPassedBack) {
    services.requestsAccepted = false;
    EXPECT_FALSE(shutDownSystem(services, PowerKind::powerOff, true));
    EXPECT_FALSE(shutDownSystem(services, PowerKind::restart, true));
}

// Nothing carries over from a refused attempt: the second call repeats the whole privilege step,
// so the log is the same sequence twice.
TEST_F(PowerOperation, EveryCallRunsTheWholeSequenceAgain) {
    services.requestsAccepted = false;
    shutDownSystem(services, PowerKind::powerOff, true);
    services.requestsAccepted = true;
    shutDownSystem(services, PowerKind::powerOff, true);
    auto twice = privilegeStepThen("exitWindows 12");
    const auto once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_THAT(services.powerCalls, ElementsAreArray(twice));
}

// The two buttons of the main window.

class PowerButtons : public testing::Test {
protected:
    // The fields hold 22 and 30, so a click that saved them first would leave files in the
    // services; binding comes after, onto the loaded window.
    PowerButtons() {
        ui.markLoaded(main);
        ui.state(main).texts[std::string{MainWindow::hourField}] = "22";
        ui.state(main).texts[std::string{MainWindow::minuteField}] = "30";
        bindPowerButtons(ui, services);
    }

    const toolkit::WindowLayout& main = layouts::mainWindow();
    fakes::FakeToolkit ui;
    fakes::FakeServices services;
};

TEST_F(PowerButtons, ShutDownAndRestartAskAtOnceForcedAndDoNothingElse) {
    const std::vector<std::pair<std::string_view, std::string>> cases{
        {MainWindow::powerOffButton, "exitWindows 12"},
        {MainWindow::restartButton, "exitWindows 6"},
    };
    for (const auto& [button, request] : cases) {
        services.powerCalls.clear();
        ui.calls.clear();
        ui.raiseClicked(main, button);
        EXPECT_THAT(services.powerCalls, ElementsAreArray(privilegeStepThen(request)));
        EXPECT_THAT(ui.calls, ElementsAre(fakes::call({"event clicked", button})))
            << "no confirmation, no message, no change to any control";
        EXPECT_THAT(services.files, IsEmpty()) << "the fields are not saved first";
    }
}

// An adjustment error fails the attempt; a log that ends at closeToken shows that no request
// followed, and no message box reports the failure.
TEST_F(PowerButtons, ARefusedRequestShowsNothing) {
    services.adjustLastError = 1300;
    ui.raiseClicked(main, MainWindow::powerOffButton);
    EXPECT_THAT(ui.messageBoxes, IsEmpty());
    EXPECT_EQ(services.powerCalls.back(), "closeToken");
}

} // namespace
} // namespace tavmoor::system
