// The path copies of the program compare to find each other: every spelling
// of one executable gives one guard name, whether the file opens or not.
#include "base/win32/module_path.h"
#include "shell/instance_name.h"
#include "shell/win32/single_instance.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>

namespace tavmoor::shell {
namespace {

std::wstring spelledWith(std::wstring path, wint_t (*change)(wint_t)) {
    std::transform(path.begin(), path.end(), path.begin(), [&](wchar_t c) { return static_cast<wchar_t>(change(c)); });
    return path;
}

// A file that cannot be opened is compared by its full path, whose case is
// the one it was written in: the fold alone makes the spellings one.
TEST(CanonicalPath, APathThatDoesNotOpenIsFoldedToOneGuardName) {
    const std::wstring written = canonicalPath(L"C:\\NoSuchFolder\\Tavmoor.exe");
    const std::wstring shouted = canonicalPath(L"c:\\nosuchfolder\\TAVMOOR.EXE");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, shouted);
    EXPECT_EQ(instanceGuardName(written), instanceGuardName(shouted));
    EXPECT_EQ(canonicalPath(L"C:/NoSuchFolder/./Tavmoor.exe"), written) << "slashes and dots";
    EXPECT_NE(canonicalPath(L"C:\\NoSuchFolder\\Tavmoor2.exe"), written);
}

TEST(CanonicalPath, AFileThatOpensGivesOneNameInEverySpelling) {
    const std::wstring self = base::modulePath();
    ASSERT_FALSE(self.empty());
    const std::wstring canonical = canonicalPath(self);
    EXPECT_EQ(canonicalPath(spelledWith(self, std::towlower)), canonical);
    EXPECT_EQ(canonicalPath(spelledWith(self, std::towupper)), canonical);
    EXPECT_EQ(canonicalPath(L"\\\\?\\" + self), canonical);
    EXPECT_NE(canonicalPath(self + L".other"), canonical);
}

} // namespace
} // namespace tavmoor::shell
