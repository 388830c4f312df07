// The main window's start-up and its close-to-tray behaviour, against the
// toolkit double.
#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "shell/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavmoor {

using layouts::MainWindow;

namespace {

using fakes::call;
using layouts::mainWindow;
using testing::ElementsAre;

// Each test builds the program's handlers onto FakeToolkit through shell::bindProgram in the
// constructor, so they are in place before start() loads the main window and its start-up handler
// runs.
class Shell : public testing::Test {
protected:
    Shell() { shell::bindProgram(ui, services, state); }

    // ASSERT_TRUE here only returns from start(), not from the calling test, so a failed load
    // still lets the test go on to its own checks.
    void start() { ASSERT_TRUE(ui.loadWindow(mainWindow(), nullptr, false)); }

    fakes::FakeToolkit ui;
    fakes::FakeServices services;
    shell::ProgramState state;
};

TEST_F(Shell, TheCreatedHandlerRunsItsStepsInOrder) {
    services.files["1.txt"] = "22";
    services.files["2.txt"] = "30";
    // One reminder entry is put in beforehand; the start-up is expected to leave the list empty.
    state.reminderShown = {schedule::ShownReminder{{2026, 12, 11, 22, 30}, false}};
    services.now = {2026, 12, 12, 4, 23, 57};

    start();

    std::vector<std::string> steps;
    // rfind with position 0 is a starts-with test: lines beginning with "event" record the raised
    // events themselves, so only the handlers' calls are kept, in the order made.
    for (const auto& line : ui.calls) {
        if (line.rfind("event", 0) != 0) {
            steps.push_back(line);
        }
    }
    // The clock text is built from services.now: its six numbers in order, unpadded (4, not 04),
    // each followed by two bytes of its own.
    EXPECT_THAT(steps, ElementsAre("loadWindow Tavmoor", "setControlSkin 3", "hookWindowProcedure Tavmoor",
                                   "setEnterMovesFocus Tavmoor 1", call({"setText", MainWindow::hourField, "22"}),
                                   call({"setText", MainWindow::minuteField, "30"}),
                                   call({"setText", MainWindow::clockLabel,
                                         "2026\xc4\xea"
                                         "12\xd4\xc2"
                                         "12\xc8\xd5"
                                         "4\xca\xb1"
                                         "23\xb7\xd6"
                                         "57\xc3\xeb"}),
                                   "setTrayIcon Tavmoor bytes=99678 tooltip=Tavmoor"));
    EXPECT_EQ(ui.state(mainWindow()).trayIcon, mainWindow().icon) << "the main window's own icon";
    EXPECT_TRUE(state.reminderShown.empty());
    EXPECT_FALSE(ui.visible(mainWindow())) << "the start-up never shows the main window";
}

TEST_F(Shell, ACloseIsTurnedIntoAMinimiseWhileTheSessionGoesOn) {
    start();
    ui.setVisible(mainWindow(), true);

    // false means the close was refused: the window is minimised instead and stays loaded.
    EXPECT_FALSE(ui.raiseCloseQuery(mainWindow()));

    EXPECT_EQ(ui.positionState(mainWindow()), toolkit::PositionState::minimised);
    EXPECT_TRUE(ui.isLoaded(mainWindow()));
}

TEST_F(Shell, ACloseOfTheHiddenWindowIsRefusedAndShowsNothing) {
    start();

    EXPECT_FALSE(ui.raiseCloseQuery(mainWindow()));

    EXPECT_FALSE(ui.visible(mainWindow()));
    // Unlike a shown window, a hidden one is not minimised on a refused close; it keeps the normal
    // position.
    EXPECT_EQ(ui.positionState(mainWindow()), toolkit::PositionState::normal);
}

TEST_F(Shell, TheEndOfSessionQueryMarksTheSessionBeforeTheCloseQueryRuns) {
    start();
    ui.raiseWindowMessage(mainWindow(), 0x0010); // WM_CLOSE: not the query
    EXPECT_FALSE(state.sessionEnding);

    // Only this message sets sessionEnding; after it every close query is let through.
    ui.raiseWindowMessage(mainWindow(), toolkit::kWmQueryEndSession);

    EXPECT_TRUE(state.sessionEnding);
    EXPECT_TRUE(ui.raiseCloseQuery(mainWindow())) << "the close, or the end of the session, goes ahead";
    EXPECT_TRUE(ui.raiseCloseQuery(mainWindow())) << "the mark is never cleared";
}

} // namespace
} // namespace tavmoor
