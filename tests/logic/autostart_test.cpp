// Start with Windows: the command text, the start-up check and the two
// switches, against the toolkit double and the test registry.
#include "system/autostart.h"

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "shell/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavmoor::system {

using layouts::MainWindow;

namespace {

using fakes::call;
using fakes::FakeRegistry;
using testing::ElementsAre;

struct CommandCase {
    std::string folder;
    std::string name;
    std::string command;
};

// Each row joins folder, one backslash and name, then wraps the whole in double quotes only if the
// result holds a space. A folder that already ends in a backslash still gets another one. An empty
// folder leaves just the backslash and name, so "" and "x.exe" give "\x.exe".
TEST(AutostartCommand, JoinsFolderAndNameQuotingOnlyWithASpace) {
    const std::vector<CommandCase> cases{
        {"D:\\Tools", "x.exe", "D:\\Tools\\x.exe"},
        {"C:\\", "x.exe", "C:\\\\x.exe"}, // a drive root keeps its own backslash
        {"", "x.exe", "\\x.exe"},         // the executable's path could not be read
        {"D:\\\xb9\xa4\xbe\xdf", "Tavmoor.exe", "D:\\\xb9\xa4\xbe\xdf\\Tavmoor.exe"}, // D:\工具
        {"C:\\Program Files\\Tavmoor", "Tavmoor.exe", "\"C:\\Program Files\\Tavmoor\\Tavmoor.exe\""},
        {"D:\\Tools", "my x.exe", "\"D:\\Tools\\my x.exe\""},
        {"C:\\", "x y.exe", "\"C:\\\\x y.exe\""},
    };
    for (const auto& c : cases) {
        // One EXPECT covers every row, so the trace names the folder and name of the row that
        // failed.
        SCOPED_TRACE(c.folder + " + " + c.name);
        EXPECT_EQ(autostartCommand(c.folder, c.name), c.command);
    }
}

// Both the machine-wide and the per-user place use this same path and differ only by root.
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr auto kMachine = services::RegistryRoot::localMachine;
constexpr auto kUser = services::RegistryRoot::currentUser;

// Expected string values carry a trailing zero byte, the form a stored registry string takes, so
// comparisons with stored() need the same form.
FakeRegistry::Value stringValue(const std::string& text) { return {FakeRegistry::kString, text + '\0'}; }
// Builds the toolkit's logged line for setting the check box, so a whole call sequence can be
// compared with ElementsAre.
std::string boxMark(bool on) { return call({"setChecked", MainWindow::autostartBox, on ? "1" : "0"}); }
std::string menuMark(bool on) { return call({"setMenuChecked", MainWindow::autostartItem, on ? "1" : "0"}); }
// Registry calls enter the shared log with this prefix, which marksBeforeRegistry uses to find the
// first registry access.
std::string registryLine(const std::string& text) { return "registry " + text; }

// The main window with both Run keys present and the handlers bound; the
// registry's calls are logged among the toolkit's.
struct World {
    // The window is marked loaded and both Run keys exist before bindAutostart runs. alsoTo sends
    // registry calls into ui.calls, so one list records toolkit and registry calls in their real
    // interleaving. refusing names the roots whose writes fail.
    explicit World(std::set<services::RegistryRoot> refusing = {}) {
        ui.markLoaded(main);
        registry().addKey(kMachine, kRun);
        registry().addKey(kUser, kRun);
        registry().refusingWrites = std::move(refusing);
        registry().alsoTo = &ui.calls;
        bindAutostart(ui, services);
    }

    FakeRegistry& registry() { return services.registry; }
    // Reads the value named Tavmoor under one root's Run key. An empty optional means no such
    // value, which the tests treat as switched off.
    std::optional<FakeRegistry::Value> stored(services::RegistryRoot root) {
        return registry().value(root, kRun, "Tavmoor");
    }
    bool box() { return ui.checked(main, MainWindow::autostartBox); }
    bool menu() { return ui.menuChecked(main, MainWindow::autostartItem); }

    // Sets both marks straight into the state without a toolkit call, so the log holds only what
    // the switch under test does.
    void setMarks(bool on) {
        ui.state(main).checks[std::string{MainWindow::autostartBox}] = on;
        ui.state(main).menuChecks[std::string{MainWindow::autostartItem}] = on;
    }
    // A user click: the box toggles itself, then raises the event.
    void clickBox() {
        // The box flips its own state before the event is raised, and the handler reads that new
        // state to decide between on and off.
        ui.state(main).checks[std::string{MainWindow::autostartBox}] = !box();
        ui.raiseClicked(main, MainWindow::autostartBox);
    }
    // Raises the menu event with no state change first. With both marks set on, the handler
    // switches off.
    void selectMenuItem() { ui.raiseMenuSelected(main, MainWindow::autostartItem); }

    // The toolkit calls the handler made before it first touched the registry.
    std::vector<std::string> marksBeforeRegistry() const {
        // Gathers the calls logged before the first registry line, skipping event lines. This
        // shows which marks the handler set before storing anything.
        std::vector<std::string> marks;
        for (const auto& line : ui.calls) {
            if (line.starts_with("registry")) {
                // Marks set after the first registry call come from re-reading the registry, not
                // from the advance step, so collection stops here.
                break;
            }
            if (!line.starts_with("event")) {
                marks.push_back(line);
            }
        }
        return marks;
    }

    const toolkit::WindowLayout& main = layouts::mainWindow();
    fakes::FakeToolkit ui;
    fakes::FakeServices services;
};

// The start-up check.

TEST(AutostartAtStartUp, AValueOfAnyTypeInEitherPlaceChecksBothMarksAndStaysAsItIs) {
    // Covers four value types across both roots. Only the value's presence counts, so an empty
    // string or binary data still checks both marks.
    const std::vector<std::pair<services::RegistryRoot, FakeRegistry::Value>> cases{
        {kMachine, stringValue("E:\\elsewhere\\other.exe")},
        {kMachine, {FakeRegistry::kNumber, std::string(4, '\1')}},
        {kUser, stringValue("")},
        {kUser, {3, "\xff"}}, // REG_BINARY
    };
    for (const auto& [root, value] : cases) {
        World world;
        world.registry().addValue(root, kRun, "Tavmoor", value);
        // With the registry log detached, ui.calls holds only the two marks checked below.
        world.registry().alsoTo = nullptr;

        showAutostartState(world.ui, world.services);

        EXPECT_THAT(world.ui.calls, ElementsAre(boxMark(true), menuMark(true)));
        // The check only reads, so the stored value is left unchanged.
        EXPECT_EQ(world.stored(root), value);
        // Every key the check opened has been closed again.
        EXPECT_EQ(world.registry().openKeys(), 0u);
    }
}

TEST(AutostartAtStartUp, NoValueChangesNothing) {
    World world;
    // A subkey named Tavmoor is not a value of that name, so the query fails under both roots and
    // neither mark is set.
    world.registry().addKey(kMachine, std::string{kRun} + "\\Tavmoor"); // a key, not a value

    showAutostartState(world.ui, world.services);

    // The machine root is queried first, then the user root. Each open is paired with a close even
    // when the query fails.
    EXPECT_THAT(world.ui.calls,
                ElementsAre(registryLine("open HKLM ") + kRun + " 0x20019",
                            registryLine("query ") + kRun + " Tavmoor failed", registryLine("close ") + kRun,
                            registryLine("open HKCU ") + kRun + " 0x20019",
                            registryLine("query ") + kRun + " Tavmoor failed", registryLine("close ") + kRun));
    EXPECT_FALSE(world.box());
    EXPECT_FALSE(world.menu());
}

// Binds the whole program: loading the main window runs the start-up check.
TEST(AutostartAtStartUp, TheMainWindowShowsTheStoredStateWhenCreated) {
    fakes::FakeToolkit ui;
    fakes::FakeServices services;
    shell::ProgramState state;
    shell::bindProgram(ui, services, state);
    // The value is added after binding but before the window loads, so the check must run at load
    // time, not bind time.
    services.registry.addValue(kUser, kRun, "Tavmoor", stringValue("D:\\Tools\\x.exe"));

    ASSERT_TRUE(ui.loadWindow(layouts::mainWindow(), nullptr, false));

    EXPECT_TRUE(ui.checked(layouts::mainWindow(), MainWindow::autostartBox));
    EXPECT_TRUE(ui.menuChecked(layouts::mainWindow(), MainWindow::autostartItem));
}

// The two switches, step by step.

TEST(AutostartSwitch, CheckingTheBoxStoresTheCommandUnderTheMachineKey) {
    World world;
    // The handler first mirrors the box onto the menu item, then writes the command under the
    // machine root, re-reads it, and sets both marks from what it found. The 15 equals the 14
    // characters of D:\Tools\x.exe plus the trailing zero.
    world.clickBox();

    EXPECT_THAT(world.ui.calls,
                ElementsAre(call({"event clicked", MainWindow::autostartBox}), menuMark(true),
                            registryLine("open HKLM ") + kRun + " 0x20006",
                            registryLine("set ") + kRun + " Tavmoor D:\\Tools\\x.exe 15", registryLine("close ") + kRun,
                            registryLine("open HKLM ") + kRun + " 0x20019", registryLine("query ") + kRun + " Tavmoor",
                            registryLine("close ") + kRun, boxMark(true), menuMark(true)));
    EXPECT_EQ(world.stored(kMachine), stringValue("D:\\Tools\\x.exe"));
    // The machine root took the value, so the user root is never written.
    EXPECT_FALSE(world.stored(kUser));
}

TEST(AutostartSwitch, TheMenuItemSwitchesOffInBothPlaces) {
    World world;
    world.setMarks(true);
    world.registry().addValue(kMachine, kRun, "Tavmoor", stringValue("D:\\Tools\\x.exe"));
    world.registry().addValue(kUser, kRun, "Tavmoor", stringValue("D:\\Tools\\x.exe"));

    // The menu mark goes first, then the box, both before any registry change. The value is
    // deleted under both roots, and both are queried again before the final marks.
    world.selectMenuItem();

    EXPECT_THAT(world.ui.calls,
                ElementsAre(call({"event menuSelected", MainWindow::autostartItem}), menuMark(false), boxMark(false),
                            registryLine("open HKLM ") + kRun + " 0x20006",
                            registryLine("deleteValue ") + kRun + " Tavmoor", registryLine("close ") + kRun,
                            registryLine("open HKCU ") + kRun + " 0x20006",
                            registryLine("deleteValue ") + kRun + " Tavmoor", registryLine("close ") + kRun,
                            registryLine("open HKLM ") + kRun + " 0x20019",
                            registryLine("query ") + kRun + " Tavmoor failed", registryLine("close ") + kRun,
                            registryLine("open HKCU ") + kRun + " 0x20019",
                            registryLine("query ") + kRun + " Tavmoor failed", registryLine("close ") + kRun,
                            boxMark(false), menuMark(false)));
    EXPECT_FALSE(world.stored(kMachine));
    EXPECT_FALSE(world.stored(kUser));
}

// Under the machine root the value deletion fails, so the subkey of that name is deleted there.
// Under the user root the value deletion succeeds and no key deletion follows.
TEST(AutostartSwitch, SwitchingOffDeletesAKeyOfTheValuesNameOnlyWhereNoValueWasDeleted) {
    World world;
    world.setMarks(true);
    world.registry().addKey(kMachine, std::string{kRun} + "\\Tavmoor");
    world.registry().addValue(kUser, kRun, "Tavmoor", stringValue("D:\\Tools\\x.exe"));

    world.clickBox();

    EXPECT_THAT(world.ui.calls,
                ElementsAre(call({"event clicked", MainWindow::autostartBox}), menuMark(false),
                            registryLine("open HKLM ") + kRun + " 0x20006",
                            registryLine("deleteValue ") + kRun + " Tavmoor failed", registryLine("close ") + kRun,
                            registryLine("deleteKey HKLM ") + kRun + "\\Tavmoor",
                            registryLine("open HKCU ") + kRun + " 0x20006",
                            registryLine("deleteValue ") + kRun + " Tavmoor", registryLine("close ") + kRun,
                            registryLine("open HKLM ") + kRun + " 0x20019",
                            registryLine("query ") + kRun + " Tavmoor failed", registryLine("close ") + kRun,
                            registryLine("open HKCU ") + kRun + " 0x20019",
                            registryLine("query ") + kRun + " Tavmoor failed", registryLine("close ") + kRun,
                            boxMark(false), menuMark(false)));
}

// Both switches, with their outcomes.

enum class Through { box, menu };

// machine and user hold the command each root should end up storing, or nullopt for none. refusing
// lists the roots whose writes fail.
struct SwitchOnCase {
    const char* what;
    std::set<services::RegistryRoot> refusing;
    std::optional<std::string> machine;
    std::optional<std::string> user;
};

TEST(AutostartSwitch, SwitchingOnStoresInTheFirstPlaceThatTakesItAndTheMarksTellTheTruth) {
    const std::vector<SwitchOnCase> cases{
        {"machine key writable", {}, "D:\\Tools\\x.exe", std::nullopt},
        {"machine key refused", {kMachine}, std::nullopt, "D:\\Tools\\x.exe"},
        {"neither writable", {kMachine, kUser}, std::nullopt, std::nullopt},
    };
    // Every case runs through both the box and the menu item, since the two switches must reach
    // the same outcome.
    for (const auto through : {Through::box, Through::menu}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string{c.what} + (through == Through::box ? " (box)" : " (menu)"));
            // A fresh World per case starts with an empty log and empty Run keys.
            World world{c.refusing};
            through == Through::box ? world.clickBox() : world.selectMenuItem();

            // Turns an expected command into its stored form, or keeps the empty optional.
            const auto expected = [](const std::optional<std::string>& text) {
                return text ? std::optional{stringValue(*text)} : std::nullopt;
            };
            EXPECT_EQ(world.stored(kMachine), expected(c.machine));
            EXPECT_EQ(world.stored(kUser), expected(c.user));
            // The marks follow what was really stored: if no root took the write, both end
            // unchecked.
            const bool on = c.machine || c.user;
            EXPECT_EQ(world.box(), on);
            EXPECT_EQ(world.menu(), on);
            // Before any registry call, the box path sets only the menu mark because the box
            // toggled itself. The menu path sets the menu mark, then the box.
            const std::vector<std::string> marks = through == Through::box ? std::vector{menuMark(true)}
                                                                           : std::vector{menuMark(true), boxMark(true)};
            EXPECT_EQ(world.marksBeforeRegistry(), marks);
            // No key stays open, whatever the outcome.
            EXPECT_EQ(world.registry().openKeys(), 0u);
        }
    }
}

struct SwitchOffCase {
    const char* what;
    // setUp fills the registry before the switch. stillOn is whether the machine value survives,
    // and so whether the marks stay checked.
    void (*setUp)(FakeRegistry&);
    bool stillOn;
};

TEST(AutostartSwitch, SwitchingOffDeletesFromBothPlacesAndTheMarksTellTheTruth) {
    const std::string tavmoorKey = std::string{kRun} + "\\Tavmoor";
    const std::vector<SwitchOffCase> cases{
        {"value in both places",
         [](FakeRegistry& r) {
             r.addValue(kMachine, kRun, "Tavmoor", stringValue("D:\\Tools\\x.exe"));
             // The user value is a number, not a string, so the deletion does not depend on the
             // value's type.
             r.addValue(kUser, kRun, "Tavmoor", {FakeRegistry::kNumber, std::string(4, '\0')});
         },
         false},
        {"only subkeys named Tavmoor",
         [](FakeRegistry& r) {
             r.addKey(kMachine, std::string{kRun} + "\\Tavmoor");
             r.addKey(kUser, std::string{kRun} + "\\Tavmoor");
         },
         false},
        {"nothing stored", [](FakeRegistry&) {}, false},
        {"machine value that cannot be deleted",
         [](FakeRegistry& r) {
             r.addValue(kMachine, kRun, "Tavmoor", stringValue("D:\\Tools\\x.exe"));
             // Writes are refused only after the value exists, so it is present but cannot be
             // deleted, and the marks must stay on.
             r.refusingWrites.insert(kMachine);
         },
         true},
    };
    for (const auto through : {Through::box, Through::menu}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string{c.what} + (through == Through::box ? " (box)" : " (menu)"));
            World world;
            // Both marks start checked, so the click or selection switches off.
            world.setMarks(true);
            c.setUp(world.registry());

            through == Through::box ? world.clickBox() : world.selectMenuItem();

            EXPECT_EQ(world.stored(kMachine).has_value(), c.stillOn);
            EXPECT_FALSE(world.stored(kUser));
            // After switching off, no subkey named Tavmoor remains under either root.
            EXPECT_FALSE(world.registry().hasKey(kMachine, tavmoorKey) || world.registry().hasKey(kUser, tavmoorKey));
            EXPECT_EQ(world.box(), c.stillOn);
            EXPECT_EQ(world.menu(), c.stillOn);
            const std::vector<std::string> marks = through == Through::box
                                                       ? std::vector{menuMark(false)}
                                                       : std::vector{menuMark(false), boxMark(false)};
            EXPECT_EQ(world.marksBeforeRegistry(), marks);
            EXPECT_EQ(world.registry().openKeys(), 0u);
        }
    }
}

TEST(AutostartSwitch, AnInstallFolderWithASpaceIsStoredQuoted) {
    World world;
    // Because the folder holds a space, the command is stored in quotes, as the command table
    // shows.
    world.services.exeFolder = "C:\\Program Files\\Tavmoor";
    world.services.exeName = "Tavmoor.exe";
    world.clickBox();
    EXPECT_EQ(world.stored(kMachine), stringValue("\"C:\\Program Files\\Tavmoor\\Tavmoor.exe\""));
}

TEST(AutostartSwitch, AnUnknownFolderStoresTheBareName) {
    World world;
    // An empty folder still stores "\x.exe" and counts as on.
    world.services.exeFolder = "";
    world.selectMenuItem();
    EXPECT_EQ(world.stored(kMachine), stringValue("\\x.exe"));
    EXPECT_TRUE(world.box());
}

TEST(AutostartSwitch, APathWithoutAGbkFormIsNotStored) {
    for (const bool folderLacksIt : {true, false}) {
        // Runs once with the folder and once with the name set to nullopt. Either way no command
        // can be built, nothing is written under either root, and both marks stay off.
        World world;
        (folderLacksIt ? world.services.exeFolder : world.services.exeName) = std::nullopt;
        world.clickBox();
        EXPECT_FALSE(world.stored(kMachine));
        EXPECT_FALSE(world.stored(kUser));
        EXPECT_FALSE(world.box()) << "the box does not claim a switch that was not stored";
        EXPECT_FALSE(world.menu());
    }
}

} // namespace
} // namespace tavmoor::system
