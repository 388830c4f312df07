// The toolkit double keeps the orderings of the toolkit's contract that the
// handlers' tests rely on.
#include "fakes/fake_toolkit.h"

#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavmoor::fakes {

using layouts::MainWindow;
using layouts::ReminderWindow;

namespace {

using testing::ElementsAre;

// Each test gets both layouts and a fresh FakeToolkit, whose calls vector logs every call and
// raised event as a string, in order.
class FakeToolkitContract : public testing::Test {
protected:
    const toolkit::WindowLayout& main = layouts::mainWindow();
    const toolkit::WindowLayout& reminder = layouts::reminderWindow();
    FakeToolkit toolkit;
};

TEST_F(FakeToolkitContract, LoadingRaisesCreatedMovedSizeChangedThenShowsAsTheLayoutSays) {
    bool visibleInCreated = true;
    // The handler captures visibility at the moment created is raised, before the window is shown.
    toolkit.onCreated(main, [&] { visibleInCreated = toolkit.visible(main); });
    // A null parent and false load the main window as a plain window; the dialog tests below pass
    // a parent and true.
    EXPECT_TRUE(toolkit.loadWindow(main, nullptr, false));
    EXPECT_THAT(toolkit.calls, ElementsAre("loadWindow Tavmoor", "event created Tavmoor", "event moved Tavmoor",
                                           "event sizeChanged Tavmoor"));
    EXPECT_FALSE(visibleInCreated);
    // Right after the load, texts and timer periods already hold the layout's values.
    EXPECT_EQ(toolkit.text(main, MainWindow::saveButton), gbk::保存关机时间);
    EXPECT_EQ(toolkit.state(main).timerPeriods[std::string{MainWindow::secondTimer}], 1000);

    toolkit.calls.clear();
    // Loading a window that is already loaded is logged but raises no events.
    EXPECT_TRUE(toolkit.loadWindow(main, nullptr, false));
    EXPECT_THAT(toolkit.calls, ElementsAre("loadWindow Tavmoor")); // no second instance
}

TEST_F(FakeToolkitContract, MinimisingAVisibleWindowRaisesSizeChangedInsideTheWrite) {
    // markLoaded sets the window up as loaded, so the test starts without loadWindow's events.
    toolkit.markLoaded(main);
    toolkit.onSizeChanged(main, [&] { toolkit.setVisible(main, false); });
    // While the window is hidden, the write raises no event and positionState still reads normal.
    toolkit.setPositionState(main, toolkit::PositionState::minimised);
    EXPECT_EQ(toolkit.positionState(main), toolkit::PositionState::normal); // hidden: only recorded

    toolkit.setVisible(main, true);
    toolkit.calls.clear();
    // Once visible, the write is logged first with the state as an integer. sizeChanged is then
    // raised inside the write, and the handler's setVisible is logged inside it too. Only then
    // does the state read minimised.
    toolkit.setPositionState(main, toolkit::PositionState::minimised);
    EXPECT_THAT(toolkit.calls,
                ElementsAre("setPositionState Tavmoor 2", "event sizeChanged Tavmoor", "setVisible Tavmoor 0"));
    EXPECT_EQ(toolkit.positionState(main), toolkit::PositionState::minimised);
}

TEST_F(FakeToolkitContract, AModalDialogDisablesTheMainWindowUntilItIsDestroyed) {
    toolkit.markLoaded(main);
    bool mainEnabledDuringModal = true;
    // duringModal is keyed by layout pointer and runs while the dialog's modal loop is open, which
    // is when the parent reads disabled.
    toolkit.duringModal[&reminder] = [&] {
        mainEnabledDuringModal = toolkit.state(main).enabled;
        // Destroying the main window inside the loop is what sets quitPosted; destroying the
        // dialog ends the loop so loadWindow can return.
        toolkit.destroyWindow(main);
        toolkit.destroyWindow(reminder);
    };
    EXPECT_TRUE(toolkit.loadWindow(reminder, &main, true));
    EXPECT_FALSE(mainEnabledDuringModal);
    EXPECT_FALSE(toolkit.isLoaded(main));
    EXPECT_FALSE(toolkit.isLoaded(reminder));
    EXPECT_TRUE(toolkit.quitPosted);
}

// The box's own loop: whatever runs while it is open comes before its answer.
TEST_F(FakeToolkitContract, AMessageBoxRunsItsLoopBeforeItIsAnswered) {
    toolkit.markLoaded(main);
    std::size_t boxesDuring = 0;
    // The hook sees how many boxes are recorded when the loop runs, and its setText must land in
    // calls before messageBox returns.
    toolkit.duringMessageBox = [&] {
        boxesDuring = toolkit.messageBoxes.size();
        toolkit.setText(main, MainWindow::hourField, "7");
    };
    // messageBox returns whatever messageBoxAnswer holds; the log shows the ok flag as 0x0.
    toolkit.messageBoxAnswer = 2;
    EXPECT_EQ(toolkit.messageBox("x", toolkit::BoxFlags::ok), 2);
    EXPECT_EQ(boxesDuring, 1u) << "the box is recorded before its loop runs";
    EXPECT_THAT(toolkit.calls,
                ElementsAre("messageBox x flags=0x0", "setText " + std::string{MainWindow::hourField} + " 7"));
}

// As the real toolkit: a window short of a control is not loaded at all,
// raises nothing and disables nothing; once the control can be made, it loads.
TEST_F(FakeToolkitContract, AControlThatCannotBeMadeFailsTheWholeLoad) {
    toolkit.markLoaded(main);
    bool created = false;
    toolkit.onCreated(reminder, [&] { created = true; });
    // Destroying the dialog inside its loop lets the final, successful load return.
    toolkit.duringModal[&reminder] = [&] { toolkit.destroyWindow(reminder); };
    // A label and a timer are tried in turn, so both kinds of control fail the load the same way.
    for (const auto name : {ReminderWindow::countLabel, ReminderWindow::countdownTimer}) {
        SCOPED_TRACE(name);
        toolkit.failingControls = {{&reminder, std::string{name}}};
        toolkit.calls.clear();
        EXPECT_FALSE(toolkit.loadWindow(reminder, &main, true));
        EXPECT_FALSE(toolkit.isLoaded(reminder));
        EXPECT_FALSE(created);
        EXPECT_TRUE(toolkit.state(main).enabled);
        // Only the load call is logged, with the dialog's title, its parent and the dialog mark;
        // no event follows it.
        EXPECT_THAT(toolkit.calls, ElementsAre("loadWindow " + std::string{reminder.title} + " parent=Tavmoor dialog"));
    }
    toolkit.failingControls.clear();
    EXPECT_TRUE(toolkit.loadWindow(reminder, &main, true));
    EXPECT_TRUE(created);
}

// As the real toolkit: a timer Windows refuses while the window loads fails
// the load after its created handler, with no other event (not destroyed)
// and nothing disabled; refused later, it only stays stopped.
TEST_F(FakeToolkitContract, ATimerRefusedWhileTheWindowLoadsFailsTheLoad) {
    toolkit.markLoaded(main);
    std::vector<std::string> events;
    bool startLater = false;
    toolkit.onCreated(reminder, [&] {
        events.push_back("created");
        // The created handler starts the timer during the load, which is when a refusal fails the
        // whole load.
        toolkit.setTimerPeriod(reminder, ReminderWindow::countdownTimer, 1000);
    });
    toolkit.onSizeChanged(reminder, [&] { events.push_back("size changed"); });
    toolkit.onDestroyed(reminder, [&] { events.push_back("destroyed"); });
    toolkit.duringModal[&reminder] = [&] {
        if (startLater) {
            toolkit.setTimerPeriod(reminder, ReminderWindow::countdownTimer, 1000);
            EXPECT_TRUE(toolkit.isLoaded(reminder)) << "a refusal after the load fails nothing";
        }
        toolkit.destroyWindow(reminder);
    };
    // refusedTimers holds (layout, timer name) pairs whose setTimerPeriod is refused.
    toolkit.refusedTimers = {{&reminder, std::string{ReminderWindow::countdownTimer}}};
    EXPECT_FALSE(toolkit.loadWindow(reminder, &main, true));
    EXPECT_FALSE(toolkit.isLoaded(reminder));
    EXPECT_THAT(events, ElementsAre("created"));
    EXPECT_TRUE(toolkit.state(main).enabled);

    toolkit.refusedTimers.clear();
    events.clear();
    EXPECT_TRUE(toolkit.loadWindow(reminder, &main, true));
    // No moved event appears, because only created, sizeChanged and destroyed handlers were
    // registered; destroyed comes from duringModal.
    EXPECT_THAT(events, ElementsAre("created", "size changed", "destroyed"));

    // An empty created handler leaves the timer unstarted during the load, so the refusal only
    // meets the start made inside the modal loop.
    toolkit.onCreated(reminder, [] {});
    toolkit.refusedTimers = {{&reminder, std::string{ReminderWindow::countdownTimer}}};
    startLater = true;
    EXPECT_TRUE(toolkit.loadWindow(reminder, &main, true));
}

// The double's key guard is the toolkit's: a button pushed by Space goes
// down with the key and clicks as it comes up, and the guard's restarts and
// the keys' strokes decide as on a real window.
class FakeToolkitKeys : public FakeToolkitContract {
protected:
    // The guard of 1000 ticks is set in the created handler at tick 10'000, which puts its end at
    // 11'000 for the tests below.
    void SetUp() override {
        toolkit.tickCount = 10'000;
        toolkit.onCreated(reminder, [&] { toolkit.setKeyGuard(reminder, button, 1000); });
        toolkit.onClicked(reminder, button, [&] { ++clicks; });
        ASSERT_TRUE(toolkit.loadWindow(reminder, nullptr, false));
    }
    // Sets the fake clock before raising the key, so each stroke carries its own time. It returns
    // raiseKey's result, which in these tests is true exactly on the stroke that clicks.
    bool key(toolkit::GuardedKey which, toolkit::KeyStroke stroke, std::uint32_t at) {
        toolkit.tickCount = at;
        return toolkit.raiseKey(reminder, button, which, stroke);
    }
    static constexpr auto space = toolkit::GuardedKey::space;
    static constexpr auto enter = toolkit::GuardedKey::enter;
    static constexpr auto press = toolkit::KeyStroke::press;
    static constexpr auto repeat = toolkit::KeyStroke::repeat;
    static constexpr auto release = toolkit::KeyStroke::release;
    // Every key test drives the reminder's power-off-now button.
    const std::string_view button = ReminderWindow::powerOffNowButton;
    int clicks = 0;
};

TEST_F(FakeToolkitKeys, SpaceClicksAsItComesUpOnceTheGuardOfTheShowingIsOver) {
    // A press at 10'500 is inside the guard, so its later release at 11'500 clicks nothing, even
    // though the guard is over by then.
    EXPECT_FALSE(key(space, press, 10'500));
    EXPECT_FALSE(key(space, release, 11'500)) << "pressed inside the guard, released after it";
    EXPECT_FALSE(key(space, press, 12'000));
    EXPECT_TRUE(toolkit.state(reminder).pushed == button) << "Space down pushes the button";
    EXPECT_EQ(clicks, 0) << "Space down alone clicks nothing";
    EXPECT_FALSE(key(space, repeat, 12'300));
    EXPECT_TRUE(key(space, release, 12'400));
    EXPECT_EQ(clicks, 1);
}

// The return to the screen at 60'200 lets the button go, so the held Space's repeat and release
// click nothing. The fresh press at 61'700 comes after 61'200, when a 1000-tick guard restarted at
// 60'200 would be over.
TEST_F(FakeToolkitKeys, SpaceDownAcrossAReturnToTheScreenIsLetGoWithoutAClick) {
    EXPECT_FALSE(key(space, press, 60'000));
    toolkit.tickCount = 60'200;
    toolkit.raiseReturnToScreen();
    EXPECT_TRUE(toolkit.state(reminder).pushed.empty()) << "the button let go";
    EXPECT_FALSE(key(space, repeat, 61'500));
    EXPECT_FALSE(key(space, release, 61'600));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(key(space, press, 61'700));
    EXPECT_TRUE(key(space, release, 61'780)) << "a fresh Space a second later";
    EXPECT_EQ(clicks, 1);
}

TEST_F(FakeToolkitKeys, SpaceDownAcrossAnActivationOtherThanByAClickIsLetGoToo) {
    EXPECT_FALSE(key(space, press, 60'000));
    toolkit.tickCount = 60'200;
    // True here is activation by a click, which keeps the button pushed; false then lets it go
    // before the release.
    toolkit.raiseActivated(reminder, true);
    EXPECT_TRUE(toolkit.state(reminder).pushed == button) << "a click leaves the guard as it is";
    toolkit.raiseActivated(reminder, false);
    EXPECT_FALSE(key(space, release, 61'600));
    EXPECT_EQ(clicks, 0);
}

// Every stroke of Enter returns false and clicks nothing.
TEST_F(FakeToolkitKeys, EnterPressesNoButton) {
    EXPECT_FALSE(key(enter, press, 20'000));
    EXPECT_FALSE(key(enter, repeat, 20'100));
    EXPECT_FALSE(key(enter, release, 20'200));
    EXPECT_EQ(clicks, 0);
}

TEST_F(FakeToolkitContract, UnloadedWindowsReadEmptyAndEndProgramThrows) {
    // Writes to an unloaded window are dropped, and reads give empty text and invisibility.
    toolkit.setText(main, MainWindow::hourField, "22");
    EXPECT_EQ(toolkit.text(main, MainWindow::hourField), "");
    EXPECT_FALSE(toolkit.visible(main));
    EXPECT_TRUE(toolkit.raiseCloseQuery(main)); // no handler: the close goes ahead
    // endProgram never returns; it throws ProgramEnded carrying the exit code.
    try {
        toolkit.endProgram(0);
        FAIL() << "endProgram returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.code, 0);
    }
}

// A handler that names a control its window does not hold, or the wrong
// kind of control, fails its test instead of passing against any name.
TEST_F(FakeToolkitContract, RefusesNamesTheLayoutDoesNotHold) {
    toolkit.markLoaded(main);
    toolkit.markLoaded(reminder);
    // EXPECT_NONFATAL_FAILURE passes only if the call records a nonfatal failure whose message
    // contains the given substring.
    EXPECT_NONFATAL_FAILURE(toolkit.setText(main, "no such field", "22"), "holds no control \"no such field\"");
    // The unknown name is printed with its bytes escaped, so the expected text begins with the
    // escapes.
    EXPECT_NONFATAL_FAILURE(toolkit.text(main, gbk::提醒关机), "holds no control \"\\xcc\\xe1");
    EXPECT_NONFATAL_FAILURE(toolkit.onClicked(reminder, MainWindow::autostartBox, [] {}), "holds no control");
    EXPECT_NONFATAL_FAILURE(toolkit.raiseTick(main, MainWindow::saveButton), "raiseTick: ");
    EXPECT_NONFATAL_FAILURE(toolkit.setTimerPeriod(main, MainWindow::hourField, 0), "is an edit box, not a timer");
    EXPECT_NONFATAL_FAILURE(toolkit.setChecked(main, MainWindow::saveButton, true), "is a button, not a check box");
    EXPECT_NONFATAL_FAILURE(toolkit.setSelectedLength(main, MainWindow::clockLabel, 3), "not an edit box");
    EXPECT_NONFATAL_FAILURE(toolkit.setMenuChecked(main, "no such item", true), "holds no menu item");
    // The tray menu belongs to the main window, so the reminder holds no such item.
    EXPECT_NONFATAL_FAILURE(toolkit.popUpMenuAtTray(reminder, MainWindow::trayMenu), "holds no menu item");
    EXPECT_NONFATAL_FAILURE(toolkit.onMenuSelected(reminder, MainWindow::showHideItem, [] {}), "onMenuSelected: ");
}

// Each name used on its own window raises no failure. The calls on the reminder show that the name
// check does not require the window to be loaded.
TEST_F(FakeToolkitContract, TakesEveryNameTheLayoutsHold) {
    toolkit.markLoaded(main);
    toolkit.setText(main, MainWindow::hourField, "22");
    toolkit.setSelectedLength(main, MainWindow::minuteField, 3);
    toolkit.setChecked(main, MainWindow::autostartBox, true);
    toolkit.setTimerPeriod(main, MainWindow::secondTimer, 1000);
    toolkit.setTimerPeriod(reminder, ReminderWindow::countdownTimer, 1000);
    toolkit.setMenuChecked(main, MainWindow::showHideItem, true);
    toolkit.popUpMenuAtTray(main, MainWindow::trayMenu);
    toolkit.raiseClicked(reminder, ReminderWindow::cancelButton);
    EXPECT_EQ(toolkit.text(main, MainWindow::hourField), "22");
}

} // namespace
} // namespace tavmoor::fakes
