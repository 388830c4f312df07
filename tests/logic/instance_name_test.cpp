// The guard name that keeps one copy of an executable running per session.
#include "shell/instance_name.h"

#include <gtest/gtest.h>

#include <string>

namespace tavmoor::shell {
namespace {

// The extended-length prefix is dropped, its UNC form becomes a leading double backslash, and
// forward slashes become backslashes. Only then are two spellings of one file given the same guard
// name.
TEST(InstanceName, FinalPathPrefixesAndSlashesDoNotMakeAnotherPath) {
    struct Case {
        const wchar_t* path;
        const wchar_t* comparable;
    };
    const Case cases[] = {
        {L"D:\\Tools\\Tavmoor.exe", L"D:\\Tools\\Tavmoor.exe"},
        {L"\\\\?\\D:\\Tools\\Tavmoor.exe", L"D:\\Tools\\Tavmoor.exe"},
        {L"\\\\?\\UNC\\server\\share\\Tavmoor.exe", L"\\\\server\\share\\Tavmoor.exe"},
        {L"D:/Tools/Tavmoor.exe", L"D:\\Tools\\Tavmoor.exe"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(comparablePath(c.path), c.comparable) << testing::PrintToString(std::wstring(c.path));
    }
    EXPECT_EQ(instanceGuardName(L"\\\\?\\D:\\Tools\\Tavmoor.exe"), instanceGuardName(L"D:\\Tools\\Tavmoor.exe"));
}

// These paths differ by one folder, drive, file name or a single CJK code point. All six names
// must be pairwise distinct and start in the session-local namespace.
TEST(InstanceName, EveryFolderHasAGuardOfItsOwnInTheSession) {
    // clang-format off
    const std::wstring names[] = {
        instanceGuardName(L"D:\\TOOLS\\TAVMOOR.EXE"),
        instanceGuardName(L"D:\\TOOLS2\\TAVMOOR.EXE"),
        instanceGuardName(L"E:\\TOOLS\\TAVMOOR.EXE"),
        instanceGuardName(L"D:\\TOOLS\\TAVMOOR2.EXE"),
        instanceGuardName(L"C:\\\u8f6f\u4ef6\\TAVMOOR.EXE"),
        instanceGuardName(L"C:\\\u8f6f\u4ef7\\TAVMOOR.EXE"),
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_TRUE(names[i].starts_with(L"Local\\Tavmoor-")) << i;
        for (std::size_t j = i + 1; j < std::size(names); ++j) {
            EXPECT_NE(names[i], names[j]) << i << " and " << j;
        }
    }
}

// The name length is the prefix plus 16 characters, even for a 30,000-character path.
TEST(InstanceName, AnyPathLengthGivesAShortName) {
    const std::wstring deep = L"C:\\" + std::wstring(30000, L'a') + L"\\TAVMOOR.EXE";
    const std::wstring name = instanceGuardName(deep);
    EXPECT_EQ(name.size(), std::wstring_view(L"Local\\Tavmoor-").size() + 16);
    // The namespace's backslash sits at index 5, so a search from index 6 finds any other.
    EXPECT_EQ(name.find(L'\\', 6), std::wstring::npos) << "only the namespace's own backslash";
    EXPECT_NE(name, instanceGuardName(deep + L"X"));
}

} // namespace
} // namespace tavmoor::shell
