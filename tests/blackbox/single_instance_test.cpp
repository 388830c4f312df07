// One running copy per executable: a second start of the same Tavmoor.exe
// hands over to the running copy; copies in other folders run beside it.
#include "running_tavmoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace tavmoor::blackbox {
namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::wstring upperCased(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    return names;
}

// A start of the copy in `folder` runs normally: its main window appears and it stays.
void expectTheNextStartRuns(const TempFolder& folder) {
    RunningTavmoor next(RunningTavmoor::Existing{folder.path() / L"Tavmoor.exe"});
    EXPECT_NE(next.mainWindow(), nullptr) << "the next start runs normally";
    pause(500ms);
    EXPECT_TRUE(next.running());
}

TEST(SingleInstance, ASecondStartShowsTheRunningCopyAndEndsWithoutTouchingAnything) {
    TempFolder folder(L"tavmoor single");
    RunningTavmoor first(folder.path());
    HWND main = first.mainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(IsWindowVisible(main));

    // The same file, spelled as Windows lets a user spell it: other case.
    RunningTavmoor second(RunningTavmoor::Existing{upperCased((folder.path() / L"Tavmoor.exe").wstring())});
    EXPECT_EQ(second.waitForExit(20s), std::optional<DWORD>(0));

    pause(1s);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(IsWindowVisible(main)) << "the running copy shows its window";
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(filesIn(folder.path()), std::vector<fs::path>{L"Tavmoor.exe"}) << "no settings file was written";
}

TEST(SingleInstance, ACopyInAnotherFolderRunsBesideIt) {
    TempFolder one(L"tavmoor one");
    TempFolder two(L"tavmoor two");
    RunningTavmoor first(one.path());
    ASSERT_NE(first.mainWindow(), nullptr);
    RunningTavmoor second(two.path());
    EXPECT_NE(second.mainWindow(), nullptr);
    pause(500ms);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(second.running());
}

TEST(SingleInstance, TheGuardEndsWithTheCopyThatHeldItHoweverItEnded) {
    TempFolder folder(L"tavmoor again");
    {
        RunningTavmoor first(folder.path());
        ASSERT_NE(first.mainWindow(), nullptr);
    } // terminated, as a crash would end it
    expectTheNextStartRuns(folder);
}

TEST(SingleInstance, AfterQuitFromTheTrayMenuTheNextStartRuns) {
    TempFolder folder(L"tavmoor quit");
    RunningTavmoor first(folder.path());
    const HWND main = first.mainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_COMMAND, kQuitCommand, 0);
    ASSERT_EQ(first.waitForExit(10s), std::optional<DWORD>(0));
    expectTheNextStartRuns(folder);
}

TEST(SingleInstance, TwoStartsAtTheSameMomentGiveOneRunningCopy) {
    TempFolder folder(L"tavmoor race");
    RunningTavmoor first(folder.path());
    RunningTavmoor second(RunningTavmoor::Existing{folder.path() / L"Tavmoor.exe"});
    // Whichever lost the race hands over and ends; the other keeps running.
    const auto ended = [&]() -> RunningTavmoor* {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            if (!first.running()) {
                return &first;
            }
            if (!second.running()) {
                return &second;
            }
            pause(50ms);
        }
        return nullptr;
    }();
    ASSERT_NE(ended, nullptr) << "both copies still run";
    EXPECT_EQ(ended->waitForExit(1s), std::optional<DWORD>(0));
    RunningTavmoor& survivor = ended == &first ? second : first;
    EXPECT_NE(survivor.mainWindow(), nullptr);
    pause(500ms);
    EXPECT_TRUE(survivor.running());
}

} // namespace
} // namespace tavmoor::blackbox
