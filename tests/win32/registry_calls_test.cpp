// The registry operations and the executable's texts of services::Win32Services on the real
// registry: everything happens under a test key of the current user's, which
// is removed afterwards.
#include "services/win32/win32_services.h"
#include "system/registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

namespace tavmoor::system {
namespace {

constexpr services::RegistryRoot kUser = services::RegistryRoot::currentUser;

class Win32Registry : public testing::Test {
protected:
    ~Win32Registry() override {
        // RegDeleteTreeW removes this run's key with everything beneath it. A test that wrote
        // nothing leaves no key, and the failed call's result is ignored.
        RegDeleteTreeW(HKEY_CURRENT_USER, wideBase_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tavmoor tests"); // only when no other run uses it
    }

    // The data and size of a value as the wide functions see it; nullopt when missing.
    struct Read {
        DWORD type = 0;
        std::wstring text;
        DWORD bytes = 0;
    };
    // RRF_RT_ANY lets a REG_DWORD value be read as well as a string, and RRF_NOEXPAND leaves
    // expandable strings as stored. On entry, bytes holds the buffer size. On success, it holds
    // the stored size, which for strings includes the terminating zero.
    std::optional<Read> readWide(const std::wstring& key, const std::wstring& name) {
        Read read;
        wchar_t data[512] = {};
        read.bytes = sizeof data;
        // The relative key is appended to wideBase_, so L"\\Run" names Software\Tavmoor
        // tests\<process id>\Run.
        if (RegGetValueW(HKEY_CURRENT_USER, (wideBase_ + key).c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                         &read.type, data, &read.bytes) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        read.text = data;
        return read;
    }
    bool keyExists(const std::wstring& key) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (wideBase_ + key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(opened);
        return true;
    }
    // ASSERT_EQ inside a void helper ends only the helper on failure. The calling test goes on and
    // reports the failure.
    void createKey(const std::wstring& key) {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (wideBase_ + key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &created, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(created);
    }
    void storeNumber(const std::wstring& key, const std::wstring& name, DWORD number) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, (wideBase_ + key).c_str(), name.c_str(), REG_DWORD, &number,
                                  sizeof number),
                  ERROR_SUCCESS);
    }

    // Members initialise in declaration order, so id_ must come before base_ and wideBase_, which
    // both use it. For process id 4242 both paths end in "\\4242", which keeps runs in parallel
    // apart.
    const std::string id_ = std::to_string(GetCurrentProcessId());
    // GBK paths for the operations, and the same keys wide for checking.
    const std::string base_ = "Software\\Tavmoor tests\\" + id_;
    // Widening char by char is exact here because the id holds only ASCII digits.
    const std::wstring wideBase_ = L"Software\\Tavmoor tests\\" + std::wstring(id_.begin(), id_.end());
    services::Win32Services services_{L"C:\\unused"};
};

TEST_F(Win32Registry, WriteCreatesTheKeyAndStoresAStringWithItsTerminatingZero) {
    // The last segment of the path is the value name and the rest is the key, so this writes value
    // Tavmoor in key ...\Run and creates Run on the way.
    ASSERT_TRUE(writeRegistryValue(services_, kUser, base_ + "\\Run\\Tavmoor", "D:\\Tools\\x.exe"));

    const auto read = readWide(L"\\Run", L"Tavmoor");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, DWORD{REG_SZ});
    EXPECT_EQ(read->text, L"D:\\Tools\\x.exe");
    // 14 characters plus the terminating zero give 15 wide characters, which is 30 bytes.
    EXPECT_EQ(read->bytes, 15 * sizeof(wchar_t));
    // As the narrow functions see it: 14 characters and the zero.
    DWORD narrowBytes = 0;
    const std::string narrowKey = base_ + "\\Run";
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, narrowKey.c_str(), "Tavmoor", RRF_RT_REG_SZ, nullptr, nullptr,
                           &narrowBytes),
              ERROR_SUCCESS);
    EXPECT_EQ(narrowBytes, 15u);

    // Writing to the same path replaces the data. The doubled backslash in the data stays as two
    // characters and does not split anything.
    ASSERT_TRUE(writeRegistryValue(services_, kUser, base_ + "\\Run\\Tavmoor", "C:\\\\y.exe"));
    EXPECT_EQ(readWide(L"\\Run", L"Tavmoor")->text, L"C:\\\\y.exe") << "overwritten";
}

TEST_F(Win32Registry, GbkNamesAndDataReachTheRegistryAsTheirCharacters) {
    // 乗 (81 5C) and 俓 (82 5C) end in a backslash's byte; 工具 is B9A4 BEDF.
    ASSERT_TRUE(writeRegistryValue(services_, kUser, base_ + "\\\x81\x5c\\\x82\x5c", "D:\\\xb9\xa4\xbe\xdf\\x.exe"));
    // These two wide names can only be found if the GBK path was converted as whole characters,
    // not split at the trailing 0x5C bytes.
    const auto read = readWide(L"\\\u4e57", L"\u4fd3");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, L"D:\\\u5de5\u5177\\x.exe");
    EXPECT_TRUE(registryValueExists(services_, kUser, base_ + "\\\x81\x5c\\\x82\x5c"));
    EXPECT_TRUE(deleteRegistryValue(services_, kUser, base_ + "\\\x81\x5c\\\x82\x5c"));
    EXPECT_FALSE(readWide(L"\\\u4e57", L"\u4fd3"));
}

TEST_F(Win32Registry, AValueOfAnyTypeExistsAndNothingElseDoes) {
    storeNumber(L"\\Run", L"Tavmoor", 1);
    createKey(L"\\Run\\Other");
    EXPECT_TRUE(registryValueExists(services_, kUser, base_ + "\\Run\\Tavmoor"));
    // Other exists only as a subkey, so the value test must not match it.
    EXPECT_FALSE(registryValueExists(services_, kUser, base_ + "\\Run\\Other")) << "a key is not a value";
    EXPECT_FALSE(registryValueExists(services_, kUser, base_ + "\\Run\\Missing"));
    EXPECT_FALSE(registryValueExists(services_, kUser, base_ + "\\Missing\\Tavmoor"));
}

TEST_F(Win32Registry, DeleteRemovesTheValueOnly) {
    storeNumber(L"\\Run", L"Tavmoor", 1);
    storeNumber(L"\\Run", L"Other", 2);
    EXPECT_TRUE(deleteRegistryValue(services_, kUser, base_ + "\\Run\\Tavmoor"));
    EXPECT_FALSE(readWide(L"\\Run", L"Tavmoor"));
    EXPECT_TRUE(readWide(L"\\Run", L"Other"));
}

TEST_F(Win32Registry, DeleteKeyRemovesTheKeyNamedByTheWholePath) {
    createKey(L"\\Run\\Tavmoor");
    // When the whole path names a key, deleting it as a value fails and the key survives.
    // deleteRegistryKey takes the whole path as the key instead.
    EXPECT_FALSE(deleteRegistryValue(services_, kUser, base_ + "\\Run\\Tavmoor")) << "a key is not a value";
    EXPECT_TRUE(keyExists(L"\\Run\\Tavmoor"));
    EXPECT_TRUE(deleteRegistryKey(services_, kUser, base_ + "\\Run\\Tavmoor"));
    EXPECT_FALSE(keyExists(L"\\Run\\Tavmoor"));
    EXPECT_TRUE(keyExists(L"\\Run"));
}

TEST_F(Win32Registry, DeleteWithNothingThereFails) {
    createKey(L"\\Run");
    EXPECT_FALSE(deleteRegistryValue(services_, kUser, base_ + "\\Run\\Tavmoor"));
    EXPECT_FALSE(deleteRegistryKey(services_, kUser, base_ + "\\Run\\Tavmoor"));
    // A missing value and a missing parent key both fail, and neither call disturbs the existing
    // Run key.
    EXPECT_FALSE(deleteRegistryValue(services_, kUser, base_ + "\\Missing\\Tavmoor"));
    EXPECT_FALSE(deleteRegistryKey(services_, kUser, base_ + "\\Missing\\Tavmoor"));
    EXPECT_TRUE(keyExists(L"\\Run"));
}

// The executable's folder and name, as GBK.

class Win32ProcessTexts : public testing::Test {
protected:
    // The destructor restores the saved directory first, so otherFolder_ is no longer current when
    // it is removed.
    Win32ProcessTexts() { GetCurrentDirectoryW(MAX_PATH, saved_); }
    ~Win32ProcessTexts() override {
        SetCurrentDirectoryW(saved_);
        RemoveDirectoryW(otherFolder_.c_str());
    }

    static std::wstring temp() {
        wchar_t path[MAX_PATH + 1] = {};
        // GetTempPathW returns a path ending in a backslash, so otherFolder_ appends its name
        // directly.
        GetTempPathW(MAX_PATH + 1, path);
        return path;
    }

    wchar_t saved_[MAX_PATH] = {};
    const std::wstring otherFolder_ = temp() + L"tavmoor elsewhere " + std::to_wstring(GetCurrentProcessId());
    // The folder and name are given to the constructor rather than taken from the running process.
    // The results therefore do not depend on where the tests run.
    services::Win32Services services_{L"D:\\Program Files\\\u5de5\u5177", L"\u5de5\u5177.exe"}; // 工具
};

struct FolderCase {
    const wchar_t* recorded;
    std::optional<std::string> folder;
};

TEST_F(Win32ProcessTexts, TheExecutableFolderIsGbkAndADriveRootKeepsItsBackslash) {
    // A bare drive "C:" gains a backslash, a UNC share and an empty folder pass through unchanged,
    // and a character without a GBK form gives nullopt.
    const FolderCase cases[] = {
        {L"D:\\Program Files\\\u5de5\u5177", "D:\\Program Files\\\xb9\xa4\xbe\xdf"},
        {L"C:", "C:\\"},
        {L"\\\\server\\share", "\\\\server\\share"},
        {L"", ""},
        {L"D:\\\uD55C", std::nullopt}, // 한: no GBK form
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The case index is added to any failure message, so a failing row can be identified.
        SCOPED_TRACE("case " + std::to_string(i));
        services::Win32Services services{cases[i].recorded, L"x.exe"};
        EXPECT_EQ(services.executableFolder(), cases[i].folder);
    }
}

// The Run value names the executable wherever the process was started from.
TEST_F(Win32ProcessTexts, TheCurrentDirectoryPlaysNoPart) {
    // The test moves the current directory elsewhere, and the recorded folder must still be
    // answered.
    ASSERT_TRUE(CreateDirectoryW(otherFolder_.c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryW(otherFolder_.c_str()));
    EXPECT_EQ(services_.executableFolder(), std::optional<std::string>{"D:\\Program Files\\\xb9\xa4\xbe\xdf"});
}

TEST_F(Win32ProcessTexts, TheExecutableNameIsGbkWhenItHasAForm) {
    EXPECT_EQ(services_.executableName(), std::optional<std::string>{"\xb9\xa4\xbe\xdf.exe"});
    services::Win32Services other{L"C:\\unused", L"\uD55C.exe"}; // 한
    // A name with a character that GBK cannot encode gives nullopt rather than a partial name.
    EXPECT_EQ(other.executableName(), std::nullopt);
}

} // namespace
} // namespace tavmoor::system
