// Control Flow Guard as the test builds enforce it under Wine, as Windows
// does: an indirect call to a function of the image that its table of call
// targets leaves out ends the process at once (__fastfail, so
// STATUS_STACK_BUFFER_OVERRUN, after one line on the standard error), from
// main and from a TLS callback that runs before the C runtime starts; a call
// to a listed function goes through.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr DWORD kStackBufferOverrun = 0xC0000409;
constexpr char kRefusal[] = "Control Flow Guard: indirect call to ";

std::wstring probePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring own(path, length);
    return own.substr(0, own.find_last_of(L"\\/") + 1) + L"tavmoor_guard_probe.exe";
}

struct Outcome {
    DWORD exitCode = 0;
    std::string output; // standard output and standard error together
};

// Owns a kernel handle for the length of one run.
struct Handle {
    HANDLE value = nullptr;
    ~Handle() {
        if (value != nullptr && value != INVALID_HANDLE_VALUE) {
            CloseHandle(value);
        }
    }
};

// The probe's exit code and output; a failure when it could not start or end in time.
Outcome runProbe(const std::wstring& mode) {
    Outcome outcome;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle read;
    Handle write;
    if (!CreatePipe(&read.value, &write.value, &inherit, 0) ||
        !SetHandleInformation(read.value, HANDLE_FLAG_INHERIT, 0)) {
        ADD_FAILURE() << "no pipe for the probe's output: error " << GetLastError();
        return outcome;
    }
    std::wstring command = L"\"" + probePath() + L"\" " + mode;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write.value;
    startup.hStdError = write.value;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "could not start the probe: error " << GetLastError();
        return outcome;
    }
    Handle processHandle{process.hProcess};
    CloseHandle(process.hThread);
    CloseHandle(write.value);
    write.value = nullptr;
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the probe did not end within 30 s";
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    } else if (!GetExitCodeProcess(process.hProcess, &outcome.exitCode)) {
        ADD_FAILURE() << "no exit code: error " << GetLastError();
    }
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(read.value, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        outcome.output.append(buffer, got);
    }
    return outcome;
}

TEST(ControlFlowGuard, AListedTargetIsCalled) {
    for (const wchar_t* mode : {L"listed", L"early-listed"}) {
        const Outcome outcome = runProbe(mode);
        EXPECT_EQ(outcome.exitCode, 0u) << "mode " << std::string(mode, mode + wcslen(mode)) << ": " << outcome.output;
        EXPECT_NE(outcome.output.find("called"), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find("survived"), std::string::npos) << outcome.output;
        EXPECT_EQ(outcome.output.find(kRefusal), std::string::npos) << outcome.output;
    }
}

TEST(ControlFlowGuard, AnUnlistedTargetEndsTheProcessAtOnce) {
    for (const wchar_t* mode : {L"unlisted", L"early-unlisted"}) {
        const Outcome outcome = runProbe(mode);
        const std::string name(mode, mode + wcslen(mode));
        EXPECT_EQ(outcome.exitCode, kStackBufferOverrun)
            << "mode " << name << " (0 means it survived): " << outcome.output;
        EXPECT_NE(outcome.output.find(kRefusal), std::string::npos) << "mode " << name << ": " << outcome.output;
        EXPECT_EQ(outcome.output.find("called"), std::string::npos) << "mode " << name << ": " << outcome.output;
        EXPECT_EQ(outcome.output.find("survived"), std::string::npos) << "mode " << name << ": " << outcome.output;
    }
}

} // namespace
