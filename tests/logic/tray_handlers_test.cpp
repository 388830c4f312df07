// The main window's tray handlers against the toolkit double: the tray
// events, hiding on minimise, the tray menu's show/hide and quit.
#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "shell/program.h"
#include "shell/tray_handlers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace tavmoor {

using layouts::MainWindow;

namespace {

using fakes::call;
using layouts::mainWindow;
using testing::ElementsAre;
using toolkit::PositionState::minimised;
using toolkit::PositionState::normal;

class TrayHandlers : public testing::Test {
protected:
    // Binds the handlers and loads the main window as the program does, then clears the recorded
    // calls so each test sees only what its own actions cause.
    TrayHandlers() {
        shell::bindProgram(ui, services, state);
        ui.loadWindow(mainWindow(), nullptr, false);
        ui.calls.clear();
    }

    // The calls the handlers made, without the events.
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        // rfind with position 0 is a starts-with test: lines beginning with "event" are the raised
        // events themselves, not the handlers' calls.
        std::copy_if(ui.calls.begin(), ui.calls.end(), std::back_inserter(out),
                     [](const std::string& line) { return line.rfind("event", 0) != 0; });
        return out;
    }

    fakes::FakeToolkit::WindowState& main() { return ui.state(mainWindow()); }

    fakes::FakeToolkit ui;
    fakes::FakeServices services;
    shell::ProgramState state;
};

TEST_F(TrayHandlers, TheIconIsUpFromTheStart) {
    ASSERT_NE(main().trayIcon, nullptr) << "no icon up";
    // trayIcon holds a source function; calling it gives the icon file's bytes, 99678 of them.
    EXPECT_EQ(main().trayIcon().size(), 99678u);
    EXPECT_EQ(main().trayTooltip, "Tavmoor");
    EXPECT_FALSE(main().visible);
}

TEST_F(TrayHandlers, ALeftClickOrDoubleClickShowsAndRestoresTheWindow) {
    for (const auto event : {toolkit::TrayEvent::leftButton, toolkit::TrayEvent::leftDoubleClick}) {
        SCOPED_TRACE(static_cast<int>(event));
        // Each event starts from a hidden, minimised window; the handler shows it, then sets the
        // position state to normal (0).
        main().visible = false;
        main().positionState = minimised;
        ui.calls.clear();

        ui.raiseTrayEvent(mainWindow(), event);

        EXPECT_THAT(steps(), ElementsAre("setVisible Tavmoor 1", "setPositionState Tavmoor 0"));
        EXPECT_TRUE(main().visible);
        EXPECT_EQ(main().positionState, normal);
    }
}

TEST_F(TrayHandlers, ARightClickOpensTheTrayMenuAndChangesNothingElse) {
    ui.raiseTrayEvent(mainWindow(), toolkit::TrayEvent::rightButton);
    EXPECT_THAT(steps(), ElementsAre(call({"popUpMenuAtTray Tavmoor", MainWindow::trayMenu})));
    EXPECT_FALSE(main().visible);
}

TEST_F(TrayHandlers, AMinimiseHidesTheWindowAndSetsTheIconAgain) {
    main().visible = true;
    // The position change raises the size handler, which hides the window and sets the tray icon
    // again with the same bytes and tooltip.
    ui.setPositionState(mainWindow(), minimised);
    EXPECT_THAT(steps(), ElementsAre("setPositionState Tavmoor 2", "setVisible Tavmoor 0",
                                     "setTrayIcon Tavmoor bytes=99678 tooltip=Tavmoor"));
    EXPECT_EQ(main().trayIcon, mainWindow().icon) << "the program icon, as the main window's";
    EXPECT_FALSE(main().visible);
    EXPECT_EQ(main().positionState, minimised);
}

TEST_F(TrayHandlers, AnyOtherSizeChangeDoesNothing) {
    main().visible = true;
    ui.raiseSizeChanged(mainWindow());
    // A plain size change and a maximise (3) leave only the position call itself in the record.
    ui.setPositionState(mainWindow(), toolkit::PositionState::maximised);
    EXPECT_THAT(steps(), ElementsAre("setPositionState Tavmoor 3"));
    EXPECT_TRUE(main().visible);
}

TEST_F(TrayHandlers, TheCloseBoxHidesTheShownWindowToTheTray) {
    main().visible = true;
    // false refuses the close; the window goes to the tray minimised and the icon is set again.
    EXPECT_FALSE(ui.raiseCloseQuery(mainWindow()));
    EXPECT_FALSE(main().visible);
    EXPECT_EQ(main().positionState, minimised);
    EXPECT_THAT(steps(), testing::Contains("setTrayIcon Tavmoor bytes=99678 tooltip=Tavmoor"));
}

TEST_F(TrayHandlers, ShowHideTogglesAndRaisesWithoutTouchingThePosition) {
    main().positionState = minimised;
    // The toggle flips only visibility; each flip also sets always-on-top on and then off at once,
    // bringing the window forward without leaving it topmost.
    ui.raiseMenuSelected(mainWindow(), MainWindow::showHideItem);
    EXPECT_TRUE(main().visible);
    EXPECT_EQ(main().positionState, minimised) << "shown still minimised";
    ui.raiseMenuSelected(mainWindow(), MainWindow::showHideItem);
    EXPECT_FALSE(main().visible);
    EXPECT_THAT(steps(), ElementsAre("setVisible Tavmoor 1", "setAlwaysOnTop Tavmoor 1", "setAlwaysOnTop Tavmoor 0",
                                     "setVisible Tavmoor 0", "setAlwaysOnTop Tavmoor 1", "setAlwaysOnTop Tavmoor 0"));
    EXPECT_FALSE(main().alwaysOnTop);
}

TEST_F(TrayHandlers, QuitRemovesTheIconThenEndsWithExitCode0) {
    // endProgram on FakeToolkit throws ProgramEnded instead of ending the process, so the test can
    // catch it and check the exit code and the calls made before it.
    try {
        ui.raiseMenuSelected(mainWindow(), MainWindow::quitItem);
        FAIL() << "the program did not end";
    } catch (const fakes::ProgramEnded& ended) {
        EXPECT_EQ(ended.code, 0);
    }
    // The icon is removed, with no bytes and an empty tooltip, before the program ends, not after.
    EXPECT_THAT(steps(), ElementsAre("setTrayIcon Tavmoor bytes=0 tooltip=", "endProgram 0"));
    EXPECT_EQ(main().trayIcon, nullptr);
}

// The icon file as committed to the sources.
std::vector<std::uint8_t> committedProgramIcon() {
    // TAVMOOR_SOURCE_DIR is pasted onto the literal path; a file that cannot be read gives an
    // empty vector, which the size assertion in the test then reports.
    std::ifstream file(TAVMOOR_SOURCE_DIR "/src/layouts/tavmoor.ico", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// On Windows the bytes are put together again from the executable's icon
// resources; they must still be the committed file, byte for byte.
TEST_F(TrayHandlers, TheTrayBytesAreTheCommittedIconFileByteForByte) {
    const auto committed = committedProgramIcon();
    ASSERT_EQ(committed.size(), 99678u) << "the committed tavmoor.ico could not be read";
    const toolkit::IcoSource source = shell::trayIconSource();
    ASSERT_NE(source, nullptr);
    const auto bytes = source();
    ASSERT_EQ(bytes.size(), committed.size());
    // mismatch gives the first differing position; equal sizes were asserted first, so reading
    // committed alongside bytes stays in range.
    const auto differ = std::mismatch(bytes.begin(), bytes.end(), committed.begin());
    EXPECT_EQ(differ.first, bytes.end()) << "the bytes differ first at offset " << (differ.first - bytes.begin());
    // One function pointer for both, so the tray and the window cannot take their icon from
    // different files.
    EXPECT_EQ(source, mainWindow().icon) << "the tray and the window take the icon from one source";
}

} // namespace
} // namespace tavmoor
