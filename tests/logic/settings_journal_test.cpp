// Saving both settings files through a crash at any step, a refused read or
// a refused file, and the start that finishes or drops an interrupted save
// and removes only its own leftovers.
#include "schedule/settings_files.h"

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavmoor::schedule {
namespace {

using layouts::MainWindow;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

using Files = std::map<std::string, std::string, std::less<>>;

// The hour and the minute as stored; nullopt: no file.
struct Pair {
    std::optional<std::string> hour;
    std::optional<std::string> minute;
};

std::string shown(const std::optional<std::string>& stored) { return stored.value_or("(no file)"); }

// A missing file and an empty one read the same: an empty field.
std::pair<std::string, std::string> reading(const Pair& pair) {
    return {pair.hour.value_or(""), pair.minute.value_or("")};
}

Files filesOf(const Pair& pair) {
    Files files;
    if (pair.hour) {
        files["1.txt"] = *pair.hour;
    }
    if (pair.minute) {
        files["2.txt"] = *pair.minute;
    }
    return files;
}

std::vector<std::string> namesOf(const Files& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        names.push_back(name);
    }
    return names;
}

// One run of the program over the folder: a toolkit with its main window.
struct Program {
    explicit Program(Files files, unsigned long pid) {
        services.files = std::move(files);
        services.pid = pid;
        toolkit.markLoaded(window);
    }
    void type(const Pair& pair) {
        toolkit.state(window).texts[std::string{MainWindow::hourField}] = pair.hour.value_or("");
        toolkit.state(window).texts[std::string{MainWindow::minuteField}] = pair.minute.value_or("");
    }
    std::pair<std::string, std::string> fields() {
        return {toolkit.text(window, MainWindow::hourField), toolkit.text(window, MainWindow::minuteField)};
    }
    std::pair<std::string, std::string> stored() {
        return {services.readFileBeside("1.txt").bytes, services.readFileBeside("2.txt").bytes};
    }

    const toolkit::WindowLayout& window = layouts::mainWindow();
    fakes::FakeToolkit toolkit;
    fakes::FakeServices services;
};

struct SaveCase {
    Pair before;
    Pair typed;
};

// clang-format off
const std::vector<SaveCase> kSaves{
    {{"22", "30"}, {"07", "15"}},
    {{std::nullopt, std::nullopt}, {"7", "45"}},
    {{std::nullopt, "30"}, {"", "5"}},
    {{"", ""}, {"23", "59"}},
    {{"22", "30"}, {"", ""}},
    {{"22", "30"}, {"22", "31"}},
    {{"12\r\n", "\xA3\xB3\xA3\xB0"}, {"\xA3\xB2\xA3\xB2", "30\r\n"}},
};
// clang-format on

// What a crash after `steps` file calls of a save leaves, and what the next
// start then loads and leaves on disk. `refused`: files the save cannot
// replace.
struct AfterCrash {
    bool crashed = false;
    std::pair<std::string, std::string> loaded;
    std::pair<std::string, std::string> stored;
    std::vector<std::string> names;
};

AfterCrash crashThenStart(const SaveCase& save, int steps, const std::set<std::string, std::less<>>& refused) {
    AfterCrash after;
    Files left;
    {
        Program first{filesOf(save.before), 4242};
        first.type(save.typed);
        first.services.refusedWrites = refused;
        first.services.stepsBeforeCrash = steps;
        try {
            saveShutdownTime(first.toolkit, first.services);
        } catch (const fakes::Crash&) {
            after.crashed = true;
        }
        EXPECT_THAT(first.services.held, IsEmpty()) << "a process that ends holds no file";
        left = first.services.files;
    }
    Program next{left, 5151};
    loadShutdownTime(next.toolkit, next.services);
    after.loaded = next.fields();
    after.stored = next.stored();
    after.names = namesOf(next.services.files);
    return after;
}

// Whatever step a crash comes after, the next start holds and shows the
// pair saved before or the pair typed, never one of each, and no file of
// the save is left.
TEST(SettingsJournal, ACrashAtAnyStepOfASaveLeavesTheOldPairOrTheNew) {
    const std::vector<std::set<std::string, std::less<>>> refusals{{}, {"2.txt"}};
    for (const auto& refused : refusals) {
        for (const auto& save : kSaves) {
            const auto oldPair = reading(save.before);
            const auto newPair = reading(save.typed);
            bool sawOld = false;
            bool sawNew = false;
            int steps = 0;
            for (;; ++steps) {
                SCOPED_TRACE("saved " + shown(save.before.hour) + ":" + shown(save.before.minute) + ", typed " +
                             *save.typed.hour + ":" + *save.typed.minute + ", crash after " + std::to_string(steps) +
                             " steps" + (refused.empty() ? "" : ", 2.txt refused"));
                const AfterCrash after = crashThenStart(save, steps, refused);
                EXPECT_TRUE(after.stored == oldPair || after.stored == newPair)
                    << "files hold " << after.stored.first << ":" << after.stored.second;
                EXPECT_EQ(after.loaded, after.stored);
                EXPECT_THAT(after.names, testing::IsSubsetOf({"1.txt", "2.txt"}));
                sawOld = sawOld || after.stored == oldPair;
                sawNew = sawNew || after.stored == newPair;
                if (!after.crashed) {
                    // The save ran to its end: refused, it kept the old pair.
                    EXPECT_EQ(after.stored, refused.empty() ? newPair : oldPair);
                    break;
                }
                ASSERT_LT(steps, 100) << "the save never ends";
            }
            EXPECT_TRUE(sawOld) << "no crash came early enough to keep the old pair";
            EXPECT_TRUE(sawNew || !refused.empty()) << "no crash came late enough to keep the new pair";
        }
    }
}

// The old hour is what a refused minute puts back: when it cannot be read,
// the save writes nothing at all, silently, and the fields keep their texts.
TEST(SettingsJournal, AnOldHourThatCannotBeReadStopsTheSaveBeforeAnyWrite) {
    for (const std::string refusedFile : {"1.txt"}) {
        Program run{{{"1.txt", "22"}, {"2.txt", "30"}}, 4242};
        run.services.refusedReads = {refusedFile};
        run.services.refusedWrites = {"2.txt"};
        const Files before = run.services.files;
        run.type({"07", "15"});
        saveShutdownTime(run.toolkit, run.services);
        EXPECT_EQ(run.services.files, before);
        EXPECT_EQ(run.fields(), (std::pair<std::string, std::string>{"07", "15"}));
        EXPECT_THAT(run.toolkit.messageBoxes, IsEmpty());
    }
}

// The double tells a file that is not there from one that cannot be read.
TEST(SettingsJournal, TheDoubleTellsARefusedReadFromAMissingFile) {
    fakes::FakeServices services;
    services.files["1.txt"] = "22";
    services.refusedReads = {"1.txt", "2.txt"};
    EXPECT_EQ(services.readFileBeside("1.txt").state, services::FileState::refused);
    EXPECT_EQ(services.readFileBeside("2.txt").state, services::FileState::refused);
    services.refusedReads.clear();
    EXPECT_EQ(services.readFileBeside("1.txt").state, services::FileState::found);
    EXPECT_EQ(services.readFileBeside("2.txt").state, services::FileState::missing);
}

// Half a pair would arm a time nobody set (an empty hour beside 30 is
// 00:30): a file that cannot be read at start leaves both fields empty,
// and both files as they are.
TEST(SettingsJournal, AFileThatCannotBeReadAtStartLoadsNeitherField) {
    for (const std::string refusedFile : {"1.txt", "2.txt"}) {
        SCOPED_TRACE(refusedFile);
        Program run{{{"1.txt", "22"}, {"2.txt", "30"}}, 4242};
        run.services.refusedReads = {refusedFile};
        loadShutdownTime(run.toolkit, run.services);
        EXPECT_EQ(run.fields(), (std::pair<std::string, std::string>{"", ""}));
        EXPECT_EQ(run.services.files, (Files{{"1.txt", "22"}, {"2.txt", "30"}}));
    }
}

// When even the old hour cannot go back, the save is left committed, and
// the next start finishes it: the pair typed.
TEST(SettingsJournal, WhenTheOldHourCannotGoBackTheNextStartFinishesTheSave) {
    Program first{{{"1.txt", "22"}, {"2.txt", "30"}}, 4242};
    first.services.refusedWrites = {"2.txt", "1.txt.4242.undo"};
    first.type({"07", "15"});
    saveShutdownTime(first.toolkit, first.services);

    Program next{first.services.files, 5151};
    loadShutdownTime(next.toolkit, next.services);
    EXPECT_EQ(next.stored(), (std::pair<std::string, std::string>{"07", "15"}));
    EXPECT_EQ(next.fields(), next.stored());
    EXPECT_THAT(namesOf(next.services.files), UnorderedElementsAreArray({"1.txt", "2.txt"}));
}

// A save that cannot be settled at start (its new minute cannot take its
// place) may leave the files disagreeing: neither field loads.
TEST(SettingsJournal, ASaveThatCannotBeFinishedAtStartLoadsNeitherField) {
    Program run{{{"1.txt", "07"}, {"2.txt", "30"}, {"1.txt.4242.commit", ""}, {"2.txt.4242.tmp", "15"}}, 5151};
    run.services.refusedWrites = {"2.txt"};
    loadShutdownTime(run.toolkit, run.services);
    EXPECT_EQ(run.fields(), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_TRUE(run.services.files.contains("1.txt.4242.commit")) << "kept for the next start";
}

// At start only the program's own leftovers go: the files of a save whose
// process is gone. A running copy's save (its files held open), and every
// other file, however alike its name, stay.
TEST(SettingsJournal, AStartRemovesOnlyItsOwnLeftovers) {
    const Files others{
        {"1.txt", "22"},
        {"2.txt", "30"},
        {"1.txt.bak", "x"},
        {"1.txt.77.tmp.bak", "x"},
        {"1.TXT.77.TMP", "x"},
        {"1.txt.x7.tmp", "x"},
        {"1.txt..tmp", "x"},
        {"2.txt.77.commit", "x"},
        {"2.txt.77.undo", "x"},
        {"1.txt.12345678901.tmp", "x"},
        {"notes.txt", "x"},
        {"3.txt.77.tmp", "x"},
        // A running copy in the middle of its save.
        {"1.txt.99.tmp", "08"},
        {"2.txt.99.tmp", "45"},
    };
    const Files leftovers{
        {"1.txt.77.tmp", "7"},   {"2.txt.77.tmp", "15"}, {"1.txt.78.undo", "22"},
        {"1.txt.4242.tmp", "9"}, {"2.txt.5.tmp", ""},
    };
    Files files = others;
    files.insert(leftovers.begin(), leftovers.end());
    Program run{files, 4242};
    run.services.heldElsewhere = {"1.txt.99.tmp"};
    loadShutdownTime(run.toolkit, run.services);
    EXPECT_EQ(run.services.files, others);
    EXPECT_EQ(run.fields(), (std::pair<std::string, std::string>{"22", "30"}));
}

} // namespace
} // namespace tavmoor::schedule
