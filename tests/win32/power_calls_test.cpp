// The power services' primitives on the real process token, and local time.
// The requests themselves are not made here: under Wine a forced request
// ends every process of the prefix (the black-box tests make them in a
// prefix of their own).
#include "services/win32/win32_services.h"
#include "system/power.h"
#include "toolkit/win32/handle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace tavmoor::system {
namespace {

void closeHandle(HANDLE handle) { CloseHandle(handle); }
using UniqueToken = toolkit::win32::Unique<HANDLE, closeHandle>;

UniqueToken ownToken(DWORD access) {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), access, &token);
    return UniqueToken{token};
}

LUID shutdownLuid() {
    LUID id{};
    LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &id);
    return id;
}

// The shutdown privilege's attributes in this process's token.
DWORD shutdownAttributes() {
    const UniqueToken token = ownToken(TOKEN_QUERY);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size)) {
        return 0xFFFFFFFF;
    }
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    const LUID wanted = shutdownLuid();
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
        const LUID& id = privileges->Privileges[i].Luid;
        if (id.LowPart == wanted.LowPart && id.HighPart == wanted.HighPart) {
            return privileges->Privileges[i].Attributes;
        }
    }
    return 0xFFFFFFFF;
}

void setShutdownPrivilege(DWORD attributes) {
    const UniqueToken token = ownToken(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    TOKEN_PRIVILEGES privileges{1, {{shutdownLuid(), attributes}}};
    AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
}

class Win32Power : public testing::Test {
protected:
    // Each test starts with the privilege present but not enabled.
    Win32Power() { setShutdownPrivilege(0); }
    ~Win32Power() override { setShutdownPrivilege(0); }

    services::Win32Services services{L"C:\\"};
};

TEST_F(Win32Power, TheShutdownPrivilegeIsEnabledThroughTheTokenItOpens) {
    ASSERT_EQ(shutdownAttributes() & SE_PRIVILEGE_ENABLED, 0u);

    const auto token = services.openProcessToken(kTokenAdjustPrivileges | kTokenQuery);
    ASSERT_NE(token, nullptr);
    const services::PrivilegeId id = services.lookupPrivilegeValue(kShutdownPrivilege);
    EXPECT_EQ(id, (services::PrivilegeId{shutdownLuid().LowPart, shutdownLuid().HighPart}));
    EXPECT_NE(id, services::PrivilegeId{});

    EXPECT_EQ(token->adjustPrivilege(id, kSePrivilegeEnabled), 0u);
    EXPECT_EQ(shutdownAttributes() & SE_PRIVILEGE_ENABLED, static_cast<DWORD>(SE_PRIVILEGE_ENABLED));
}

TEST_F(Win32Power, AFailedAdjustmentAnswersItsLastError) {
    // Opened for querying only, the token cannot be adjusted.
    const auto token = services.openProcessToken(kTokenQuery);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->adjustPrivilege(services.lookupPrivilegeValue(kShutdownPrivilege), kSePrivilegeEnabled),
              static_cast<unsigned long>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(shutdownAttributes() & SE_PRIVILEGE_ENABLED, 0u);
}

TEST_F(Win32Power, LocalTimeIsTheSystemsLocalTime) {
    SYSTEMTIME before{};
    GetLocalTime(&before);
    const services::LocalTime now = services.localTime();
    EXPECT_EQ(now.year, before.wYear);
    EXPECT_EQ(now.month, before.wMonth);
    EXPECT_EQ(now.day, before.wDay);
    const int seconds = now.hour * 3600 + now.minute * 60 + now.second;
    const int expected = before.wHour * 3600 + before.wMinute * 60 + before.wSecond;
    EXPECT_LE(seconds - expected, 1);
    EXPECT_GE(seconds - expected, 0);
}

} // namespace
} // namespace tavmoor::system
