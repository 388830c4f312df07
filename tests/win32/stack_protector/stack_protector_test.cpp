// A program of this build that overruns a local array ends at once with
// STATUS_STACK_BUFFER_OVERRUN (__fastfail), as Windows' own binaries do: its
// smashed canary (the load configuration's security cookie) or the
// _FORTIFY_SOURCE check stops it before the damaged function returns, and
// none of its own code runs after.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr DWORD kStackBufferOverrun = 0xC0000409;

std::wstring probePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring own(path, length);
    return own.substr(0, own.find_last_of(L"\\/") + 1) + L"tavmoor_overrun_probe.exe";
}

// The probe's exit code, or a failure when it could not start or end in time.
DWORD runProbe(const wchar_t* mode) {
    std::wstring command = L"\"" + probePath() + L"\" " + mode;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "could not start the probe: error " << GetLastError();
        return 0;
    }
    CloseHandle(process.hThread);
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the probe did not end within 30 s";
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    } else if (!GetExitCodeProcess(process.hProcess, &code)) {
        ADD_FAILURE() << "no exit code: error " << GetLastError();
    }
    CloseHandle(process.hProcess);
    return code;
}

TEST(StackProtector, AnOverrunEndsTheProcessAtOnce) {
    for (const wchar_t* mode : {L"stack", L"fortify"}) {
        EXPECT_EQ(runProbe(mode), kStackBufferOverrun)
            << "overrun by " << std::string(mode, mode + wcslen(mode)) << " (0 means it survived)";
    }
}

} // namespace
