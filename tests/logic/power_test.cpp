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

#include <string>
#include <vector>

namespace tavmoor::system {

using layouts::MainWindow;

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Call = PowerRequest::Call;

constexpr unsigned long kNt = 2;
constexpr unsigned long kWindows9x = 1;

struct DecisionCase {
    PowerKind kind;
    bool force;
    unsigned long platform;
    PowerRequest expected;
};

TEST(PowerDecision, ChoosesTheRequestItsFlagsAndThePrivilegeStep) {
    // clang-format off
    const std::vector<DecisionCase> cases{
        {PowerKind{1}, true, kNt, {.call = Call::exitWindows, .privilegeStep = true, .flags = 12, .force = true}},
        {PowerKind{1}, false, kNt, {.call = Call::exitWindows, .privilegeStep = true, .flags = 8}},
        {PowerKind{1}, true, kWindows9x, {.call = Call::exitWindows, .flags = 5, .force = true}},
        {PowerKind{1}, false, 0, {.call = Call::exitWindows, .flags = 1}},
        {PowerKind{2}, true, kNt, {.call = Call::exitWindows, .privilegeStep = true, .flags = 6, .force = true}},
        {PowerKind{2}, false, kWindows9x, {.call = Call::exitWindows, .flags = 2}},
        {PowerKind{3}, true, kNt, {.call = Call::exitWindows, .privilegeStep = true, .flags = 4, .force = true}},
        {PowerKind{3}, false, kNt, {.call = Call::exitWindows, .privilegeStep = true, .flags = 0}},
        {PowerKind{4}, false, kNt, {.call = Call::setSystemPowerState, .privilegeStep = true, .suspend = true}},
        {PowerKind{4}, true, kWindows9x, {.call = Call::setSystemPowerState, .suspend = true, .force = true}},
        {PowerKind{5}, true, kNt, {.call = Call::setSystemPowerState, .privilegeStep = true, .suspend = false, .force = true}},
        {PowerKind{0}, true, kNt, {}},
        {PowerKind{6}, true, kNt, {}},
        {PowerKind{-1}, true, kNt, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + (c.force ? " forced" : "") + " platform " +
                     std::to_string(c.platform));
        const PowerRequest got = powerRequestFor(c.kind, c.force, c.platform);
        EXPECT_EQ(got.call, c.expected.call);
        EXPECT_EQ(got.privilegeStep, c.expected.privilegeStep);
        EXPECT_EQ(got, c.expected) << "flags " << got.flags << " suspend " << got.suspend << " force " << got.force;
    }
}

class PowerOperation : public testing::Test {
protected:
    fakes::FakeServices services;
};

const std::vector<std::string> kPrivilegeStep{
    "platformId",
    "openProcessToken 0x28",
    "lookupPrivilegeValue SeShutdownPrivilege",
    "adjustPrivilege 19:0 attributes=2",
    "closeToken",
};

std::vector<std::string> privilegeStepThen(const std::string& request) {
    auto calls = kPrivilegeStep;
    calls.push_back(request);
    return calls;
}

TEST_F(PowerOperation, EnablesTheShutdownPrivilegeThenMakesTheRequest) {
    const std::vector<std::pair<PowerKind, std::string>> cases{
        {PowerKind{1}, "exitWindows 12"},
        {PowerKind{2}, "exitWindows 6"},
        {PowerKind{3}, "exitWindows 4"},
        {PowerKind{4}, "setSystemPowerState suspend=1 force=1"},
        {PowerKind{5}, "setSystemPowerState suspend=0 force=1"},
    };
    for (const auto& [kind, request] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        services.powerCalls.clear();
        EXPECT_TRUE(shutDownSystem(services, kind, true));
        EXPECT_THAT(services.powerCalls, ElementsAreArray(privilegeStepThen(request)));
    }
}

TEST_F(PowerOperation, AnOmittedForceCountsAsFalse) {
    shutDownSystem(services, PowerKind::powerOff);
    shutDownSystem(services, PowerKind::suspend);
    EXPECT_EQ(services.powerCalls[5], "exitWindows 8");
    EXPECT_EQ(services.powerCalls.back(), "setSystemPowerState suspend=1 force=0");
}

TEST_F(PowerOperation, AKindOutOfRangeMakesNoCallAtAll) {
    for (const int kind : {0, 6, -1, 100}) {
        EXPECT_FALSE(shutDownSystem(services, PowerKind{kind}, true)) << kind;
    }
    EXPECT_THAT(services.powerCalls, IsEmpty());
}

TEST_F(PowerOperation, AnotherPlatformTouchesNoToken) {
    services.platform = 1;
    EXPECT_TRUE(shutDownSystem(services, PowerKind::powerOff, true));
    EXPECT_THAT(services.powerCalls, ElementsAre("platformId", "exitWindows 5"));
}

TEST_F(PowerOperation, AnyLastErrorAfterTheAdjustmentFailsTheStepAndNoRequestFollows) {
    for (const unsigned long error : {1300ul, 5ul, 87ul}) {
        SCOPED_TRACE(error);
        services.powerCalls.clear();
        services.adjustLastError = error;
        EXPECT_FALSE(shutDownSystem(services, PowerKind::powerOff, true));
        EXPECT_THAT(services.powerCalls, ElementsAreArray(kPrivilegeStep));
    }
}

TEST_F(PowerOperation, ATokenThatCannotBeOpenedFailsTheStep) {
    services.tokenOpens = false;
    EXPECT_FALSE(shutDownSystem(services, PowerKind::restart, true));
    EXPECT_THAT(services.powerCalls, ElementsAre("platformId", "openProcessToken 0x28"));
}

TEST_F(PowerOperation, ARefusedRequestIsPassedBack) {
    services.requestsAccepted = false;
    EXPECT_FALSE(shutDownSystem(services, PowerKind::powerOff, true));
    EXPECT_FALSE(shutDownSystem(services, PowerKind::hibernate, true));
}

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

TEST_F(PowerButtons, ARefusedRequestShowsNothing) {
    services.adjustLastError = 1300;
    ui.raiseClicked(main, MainWindow::powerOffButton);
    EXPECT_THAT(ui.messageBoxes, IsEmpty());
    EXPECT_EQ(services.powerCalls.back(), "closeToken");
}

} // namespace
} // namespace tavmoor::system
