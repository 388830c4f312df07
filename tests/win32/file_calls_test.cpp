// The settings files on a real file system, their save through a crash and
// the start that settles it: a fresh folder per test whose name holds spaces
// and characters outside GBK, so only wide paths reach it.
#include "base/win32/unique.h"
#include "schedule/settings_journal.h"
#include "services/win32/win32_services.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace tavmoor::services {
namespace {

using base::UniqueFile;

UniqueFile open(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition) {
    return UniqueFile{CreateFileW(path.c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)};
}

// A folder name no earlier test in this process has used.
std::wstring freshFolderName() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    static int count = 0;
    // "й" and an emoji have no GBK form; spaces must survive too.
    return std::wstring{temp} + L"tavmoor services \u0439 \U0001F600 " + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++count);
}

class Win32ServicesFiles : public testing::Test {
protected:
    ~Win32ServicesFiles() override {
        for (const auto& name : entries()) {
            const std::wstring path = pathOf(name);
            if (!DeleteFileW(path.c_str())) {
                RemoveDirectoryW(path.c_str());
            }
        }
        RemoveDirectoryW(directory_.c_str());
    }

    void SetUp() override { ASSERT_TRUE(created_) << "no test folder"; }

    std::wstring pathOf(const std::wstring& name) const { return directory_ + L"\\" + name; }

    void store(const std::wstring& name, const std::string& bytes) {
        const UniqueFile file = open(pathOf(name), GENERIC_WRITE, 0, CREATE_ALWAYS);
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        ASSERT_EQ(written, bytes.size());
    }

    // The file's bytes, read through a plain wide path; "<missing>" when it cannot be opened.
    std::string contentOf(const std::wstring& name) const {
        const UniqueFile file = open(pathOf(name), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
        if (!file) {
            return "<missing>";
        }
        std::string bytes;
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
            bytes.append(buffer, read);
        }
        return bytes;
    }

    // Names in the folder, "." and ".." left out.
    std::vector<std::wstring> entries() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((directory_ + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") {
                names.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

    static std::vector<std::wstring> sorted(std::vector<std::wstring> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::wstring directory_ = freshFolderName();
    const bool created_ = CreateDirectoryW(directory_.c_str(), nullptr) != FALSE;
    Win32Services services_{directory_};
};

TEST_F(Win32ServicesFiles, SavedBytesAreStoredExactlyAndReadBack) {
    // clang-format off
    const std::vector<std::string> cases{"07", "12\r\n", "\xA3\xB2\xA3\xB4", " 7 ", std::string{"1\0" "2", 3}, ""};
    // clang-format on
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(schedule::saveBothOrNeither(services_, bytes, "30" + bytes));
        EXPECT_EQ(contentOf(L"1.txt"), bytes);
        EXPECT_EQ(contentOf(L"2.txt"), "30" + bytes);
        const FileRead read = services_.readFileBeside("1.txt");
        EXPECT_EQ(read.state, FileState::found);
        EXPECT_EQ(read.bytes, bytes);
    }
    EXPECT_EQ(sorted(entries()), (std::vector<std::wstring>{L"1.txt", L"2.txt"}));
}

TEST_F(Win32ServicesFiles, ReplacingALongerFileLeavesNoTail) {
    store(L"2.txt", "123456\r\n");
    ASSERT_TRUE(schedule::saveBothOrNeither(services_, "7", "5"));
    EXPECT_EQ(contentOf(L"2.txt"), "5");
}

// Only a replace gives the name a new file: a save written into the old file
// would keep its identity, and a cut-off write would leave it half new.
TEST_F(Win32ServicesFiles, ASaveReplacesTheFileInsteadOfRewritingIt) {
    const auto identity = [&](const std::wstring& name) {
        const UniqueFile file = open(pathOf(name), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     OPEN_EXISTING);
        BY_HANDLE_FILE_INFORMATION info{};
        EXPECT_TRUE(file && GetFileInformationByHandle(file.get(), &info));
        return std::array<DWORD, 3>{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    };
    store(L"1.txt", "22");
    store(L"2.txt", "30");
    const auto before = identity(L"1.txt");

    ASSERT_TRUE(schedule::saveBothOrNeither(services_, "7", "15"));

    EXPECT_NE(identity(L"1.txt"), before);
    EXPECT_EQ(contentOf(L"1.txt"), "7");
    EXPECT_EQ(sorted(entries()), (std::vector<std::wstring>{L"1.txt", L"2.txt"}));
}

TEST_F(Win32ServicesFiles, ReadsAFileAsStoredByHand) {
    store(L"1.txt", "12\r\n");
    EXPECT_EQ(services_.readFileBeside("1.txt").bytes, "12\r\n");
}

TEST_F(Win32ServicesFiles, NamesAreGbk) {
    const std::string gbkName = "\xca\xb1\xbc\xe4.txt"; // 时间.txt
    const FileHandle made = services_.createFileBeside(gbkName + ".1.tmp", "22");
    ASSERT_NE(made, 0u);
    services_.closeFileBeside(made);
    ASSERT_TRUE(services_.moveFileBeside(gbkName + ".1.tmp", gbkName));
    EXPECT_EQ(contentOf(L"\u65f6\u95f4.txt"), "22");
    EXPECT_EQ(services_.readFileBeside(gbkName).bytes, "22");
    EXPECT_EQ(services_.filesBeside(gbkName), std::vector<std::string>{gbkName});
    EXPECT_TRUE(services_.removeFileBeside(gbkName));
    EXPECT_TRUE(entries().empty());
}

// A file that is not there is nothing saved yet; one that is there but
// cannot be read says nothing of what it holds.
TEST_F(Win32ServicesFiles, AMissingFileIsToldFromOneThatCannotBeRead) {
    EXPECT_EQ(services_.readFileBeside("1.txt").state, FileState::missing);
    ASSERT_TRUE(CreateDirectoryW(pathOf(L"2.txt").c_str(), nullptr));
    EXPECT_EQ(services_.readFileBeside("2.txt").state, FileState::refused);
    store(L"3.txt", "22");
    const UniqueFile locked = open(pathOf(L"3.txt"), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_TRUE(locked);
    const FileRead read = services_.readFileBeside("3.txt");
    EXPECT_EQ(read.state, FileState::refused);
    EXPECT_EQ(read.bytes, "");
}

TEST_F(Win32ServicesFiles, AFileHeldOpenForWritingIsStillRead) {
    store(L"1.txt", "22");
    const UniqueFile writer = open(pathOf(L"1.txt"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_TRUE(writer);
    EXPECT_EQ(services_.readFileBeside("1.txt").bytes, "22");
}

TEST_F(Win32ServicesFiles, AHugeFileIsReadOnlyUpToTheBound) {
    std::string huge(10 * 1024 * 1024, '7');
    huge[0] = '2';
    store(L"1.txt", huge);
    const auto start = std::chrono::steady_clock::now();
    const std::string read = services_.readFileBeside("1.txt").bytes;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(read.size(), Win32Services::kReadLimit);
    EXPECT_EQ(read, huge.substr(0, Win32Services::kReadLimit));
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

// A file the save made is held open until it closes it: another copy's
// probe finds it in use, while the save itself can still rename it.
TEST_F(Win32ServicesFiles, AMadeFileIsInUseUntilClosedAndCanBeRenamedMeanwhile) {
    const FileHandle made = services_.createFileBeside("1.txt.7.tmp", "22");
    ASSERT_NE(made, 0u);
    EXPECT_TRUE(services_.fileInUse("1.txt.7.tmp"));
    EXPECT_FALSE(open(pathOf(L"1.txt.7.tmp"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING))
        << "nobody else writes it";
    ASSERT_TRUE(services_.moveFileBeside("1.txt.7.tmp", "1.txt.7.commit"));
    EXPECT_TRUE(services_.fileInUse("1.txt.7.commit"));
    services_.closeFileBeside(made);
    EXPECT_FALSE(services_.fileInUse("1.txt.7.commit"));
    EXPECT_FALSE(services_.fileInUse("1.txt.8.commit")) << "a missing file is not in use";
    EXPECT_EQ(contentOf(L"1.txt.7.commit"), "22");
}

TEST_F(Win32ServicesFiles, ListsTheFilesWhoseNamesBeginWithThePrefix) {
    for (const auto* name : {L"1.txt", L"1.txt.5.tmp", L"1.txt.6.commit", L"2.txt.5.tmp", L"x1.txt.5.tmp"}) {
        store(name, "");
    }
    ASSERT_TRUE(CreateDirectoryW(pathOf(L"1.txt.9.tmp").c_str(), nullptr));
    auto names = services_.filesBeside("1.txt.");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.txt.5.tmp", "1.txt.6.commit"}));
    EXPECT_TRUE(services_.removeFileBeside("1.txt.5.tmp"));
    EXPECT_TRUE(services_.removeFileBeside("1.txt.5.tmp")) << "gone already is gone";
}

// A target held open without delete sharing cannot be replaced: the save
// keeps the old pair whichever file it is, and leaves no file of its own.
TEST_F(Win32ServicesFiles, ASaveWithAFileHeldElsewhereKeepsTheOldPairAndLeavesNothing) {
    for (const auto* held : {L"1.txt", L"2.txt"}) {
        SCOPED_TRACE(std::string{held[0] == L'1' ? "1.txt" : "2.txt"} + " held");
        store(L"1.txt", "22");
        store(L"2.txt", "30");
        {
            const UniqueFile holder = open(pathOf(held), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           OPEN_EXISTING);
            ASSERT_TRUE(holder);
            EXPECT_FALSE(schedule::saveBothOrNeither(services_, "07", "15"));
        }
        EXPECT_EQ(contentOf(L"1.txt"), "22");
        EXPECT_EQ(contentOf(L"2.txt"), "30");
        EXPECT_EQ(sorted(entries()), (std::vector<std::wstring>{L"1.txt", L"2.txt"}));
    }
}

// The old hour cannot be read: nothing is written.
TEST_F(Win32ServicesFiles, ASaveWhoseOldHourCannotBeReadWritesNothing) {
    store(L"1.txt", "22");
    store(L"2.txt", "30");
    {
        const UniqueFile locked = open(pathOf(L"1.txt"), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
        ASSERT_TRUE(locked);
        EXPECT_FALSE(schedule::saveBothOrNeither(services_, "07", "15"));
        EXPECT_EQ(sorted(entries()), (std::vector<std::wstring>{L"1.txt", L"2.txt"}));
    }
    EXPECT_EQ(contentOf(L"1.txt"), "22");
    EXPECT_EQ(contentOf(L"2.txt"), "30");
}

TEST_F(Win32ServicesFiles, ASaveOverAFolderFailsAndLeavesNoTemporary) {
    ASSERT_TRUE(CreateDirectoryW(pathOf(L"2.txt").c_str(), nullptr));
    EXPECT_FALSE(schedule::saveBothOrNeither(services_, "7", "30"));
    EXPECT_EQ(GetFileAttributesW(pathOf(L"2.txt").c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD{FILE_ATTRIBUTE_DIRECTORY});
    // The hour had no file: it comes back empty, which reads the same.
    EXPECT_EQ(services_.readFileBeside("1.txt").bytes, "");
    EXPECT_EQ(sorted(entries()), (std::vector<std::wstring>{L"1.txt", L"2.txt"}));
}

TEST_F(Win32ServicesFiles, ASaveIntoAMissingFolderFails) {
    Win32Services elsewhere{directory_ + L"\\missing"};
    EXPECT_FALSE(schedule::saveBothOrNeither(elsewhere, "22", "30"));
    EXPECT_EQ(elsewhere.readFileBeside("1.txt").state, FileState::missing);
    EXPECT_TRUE(elsewhere.filesBeside("1.txt").empty());
    EXPECT_TRUE(entries().empty());
}

// What a crash at each step of a save of 07:15 over 22:30 leaves beside the
// files (the save's process, 77, gone), and the pair the start then settles
// on: the old one until the commit is on disk, the new one after it, the
// old one again once the commit is turned round.
struct Planted {
    const char* step;
    std::vector<std::pair<std::wstring, std::string>> files;
    const char* hour;
    const char* minute;
};

TEST_F(Win32ServicesFiles, TheStartSettlesWhatACrashAtEachStepOfASaveLeft) {
    // clang-format off
    const std::vector<Planted> cases{
        {"old hour read", {}, "22", "30"},
        {"new hour half written", {{L"1.txt.77.tmp", "0"}}, "22", "30"},
        {"new hour written", {{L"1.txt.77.tmp", "07"}}, "22", "30"},
        {"new minute half written", {{L"1.txt.77.tmp", "07"}, {L"2.txt.77.tmp", "1"}}, "22", "30"},
        {"new minute written", {{L"1.txt.77.tmp", "07"}, {L"2.txt.77.tmp", "15"}}, "22", "30"},
        {"committed", {{L"1.txt.77.tmp", "07"}, {L"2.txt.77.tmp", "15"}, {L"1.txt.77.commit", ""}}, "07", "15"},
        {"hour replaced", {{L"1.txt", "07"}, {L"2.txt.77.tmp", "15"}, {L"1.txt.77.commit", ""}}, "07", "15"},
        {"minute replaced", {{L"1.txt", "07"}, {L"2.txt", "15"}, {L"1.txt.77.commit", ""}}, "07", "15"},
        {"minute refused, old hour half written",
         {{L"1.txt", "07"}, {L"2.txt.77.tmp", "15"}, {L"1.txt.77.commit", ""}, {L"1.txt.77.undo", "2"}}, "07", "15"},
        {"minute refused, old hour written",
         {{L"1.txt", "07"}, {L"2.txt.77.tmp", "15"}, {L"1.txt.77.commit", ""}, {L"1.txt.77.undo", "22"}}, "07", "15"},
        {"commit turned round",
         {{L"1.txt", "07"}, {L"2.txt.77.tmp", "15"}, {L"1.txt.77.rollback", ""}, {L"1.txt.77.undo", "22"}}, "22", "30"},
        {"old hour back", {{L"2.txt.77.tmp", "15"}, {L"1.txt.77.rollback", ""}}, "22", "30"},
        {"new minute removed", {{L"1.txt.77.rollback", ""}}, "22", "30"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        for (const auto& name : entries()) {
            ASSERT_TRUE(DeleteFileW(pathOf(name).c_str()));
        }
        store(L"1.txt", "22");
        store(L"2.txt", "30");
        for (const auto& [name, bytes] : c.files) {
            store(name, bytes);
        }
        EXPECT_TRUE(schedule::settleInterruptedSaves(services_));
        EXPECT_EQ(contentOf(L"1.txt"), c.hour);
        EXPECT_EQ(contentOf(L"2.txt"), c.minute);
        EXPECT_EQ(sorted(entries()), (std::vector<std::wstring>{L"1.txt", L"2.txt"}));
    }
}

// Only the program's own leftovers go, of saves whose process is gone: a
// running copy's save (its files held open, whatever the copy's name) and
// every other file stay.
TEST_F(Win32ServicesFiles, TheStartRemovesOnlyItsOwnLeftovers) {
    const std::vector<std::wstring> others{L"1.txt",
                                           L"2.txt",
                                           L"1.txt.bak",
                                           L"1.txt.77.tmp.bak",
                                           L"1.txt.x7.tmp",
                                           L"2.txt.77.commit",
                                           L"1.txt.12345678901.tmp",
                                           L"notes.txt",
                                           L"Tavmoor.exe",
                                           L"1.txt.99.tmp",
                                           L"2.txt.99.tmp"};
    const std::vector<std::wstring> leftovers{L"1.txt.77.tmp", L"2.txt.77.tmp", L"1.txt.78.undo", L"2.txt.5.tmp",
                                              L"1.txt.6.rollback"};
    for (const auto& name : others) {
        store(name, "x");
    }
    for (const auto& name : leftovers) {
        store(name, "7");
    }
    // Another copy, in the middle of its save, holds its new hour open as
    // the save does.
    const UniqueFile running = open(pathOf(L"1.txt.99.tmp"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    OPEN_EXISTING);
    ASSERT_TRUE(running);
    EXPECT_TRUE(schedule::settleInterruptedSaves(services_));
    auto expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted(entries()), expected);
    EXPECT_EQ(contentOf(L"1.txt"), "x");
}

} // namespace
} // namespace tavmoor::services
