// Failed system calls leave a line for whoever debugs the program, read here
// the way DebugView reads it: through the DBWIN_BUFFER shared memory that
// OutputDebugString writes to when no debugger is attached.
#include "base/win32/debug_trace.h"
#include "base/win32/unique.h"
#include "layouts/layouts.h"
#include "services/win32/win32_services.h"
#include "toolkit/tray/win32/window_tray.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tavmoor {
namespace {

// A DebugView of this process: every OutputDebugString made while it is
// listening lands in `lines`.
class DebugOutput {
public:
    DebugOutput()
        : bufferReady_(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY")),
          dataReady_(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY")),
          mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSize, L"DBWIN_BUFFER")) {
        view_ = mapping_ ? static_cast<const char*>(MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, kSize))
                         : nullptr;
    }
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;
    ~DebugOutput() {
        if (view_ != nullptr) {
            UnmapViewOfFile(view_);
        }
    }

    bool ready() const { return bufferReady_ && dataReady_ && view_ != nullptr; }

    // Runs `action` with the buffer offered, and collects what it wrote:
    // OutputDebugString waits for the buffer, fills it and signals the data.
    std::vector<std::string> during(const std::function<void()>& action) {
        std::vector<std::string> lines;
        SetEvent(bufferReady_.get());
        action();
        while (WaitForSingleObject(dataReady_.get(), 0) == WAIT_OBJECT_0) {
            // A process id, then the text.
            lines.emplace_back(view_ + sizeof(DWORD));
            SetEvent(bufferReady_.get());
        }
        ResetEvent(bufferReady_.get());
        return lines;
    }

private:
    static constexpr DWORD kSize = 4096;
    base::UniqueHandle bufferReady_;
    base::UniqueHandle dataReady_;
    base::UniqueHandle mapping_;
    const char* view_ = nullptr;
};

class Trace : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(debugOutput.ready()) << "no DBWIN buffer: " << GetLastError(); }

    DebugOutput debugOutput;
};

TEST_F(Trace, AFailureIsWrittenForTheDebugger) {
    EXPECT_EQ(debugOutput.during([] { base::traceFailure("ExitWindowsEx", 1314, "power request"); }),
              std::vector<std::string>{"ExitWindowsEx failed with error 1314 (power request)\n"});
}

TEST_F(Trace, TheLastErrorIsReadBeforeAnythingElse) {
    EXPECT_EQ(debugOutput.during([] {
        SetLastError(ERROR_ACCESS_DENIED);
        base::traceLastError("RegSetValueExW", "registry");
    }),
              std::vector<std::string>{"RegSetValueExW failed with error 5 (registry)\n"});
}

// The services trace where they fail, and stay silent where they succeed.
TEST_F(Trace, TheServicesTraceTheirFailedCalls) {
    services::Win32Services services{L"C:\\no such folder of tavmoor's"};
    EXPECT_EQ(debugOutput.during([&] { EXPECT_EQ(services.createFileBeside("1.txt", "22"), 0u); }),
              std::vector<std::string>{"CreateFileW failed with error 3 (file save)\n"});
    EXPECT_EQ(debugOutput.during([&] { services.setRegistryText(0, "Tavmoor", "x"); }),
              std::vector<std::string>{"RegSetValueExW failed with error 6 (registry)\n"});
    EXPECT_EQ(debugOutput.during([&] { services.lookupPrivilegeValue("SeNoSuchPrivilege"); }),
              std::vector<std::string>{"LookupPrivilegeValueW failed with error 1313 (shutdown privilege)\n"});
    EXPECT_EQ(debugOutput.during([&] {
        const auto key = services.openRegistryKey(services::RegistryRoot::currentUser,
                                                  "Software\\no such key of tavmoor's", services::kKeyRead);
        EXPECT_EQ(key, 0u);
    }),
              std::vector<std::string>{})
        << "a key that is not there is an answer, not a failure";
}

// The shell refuses a second icon with the same window and id: the refusal
// is traced, the first icon's add is not.
TEST_F(Trace, ATrayIconTheShellRefusesIsTraced) {
    const HWND window = CreateWindowExW(0, L"STATIC", L"trace test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    {
        toolkit::win32::WindowTray first(window);
        toolkit::win32::WindowTray second(window);
        EXPECT_EQ(debugOutput.during([&] { first.set(layouts::programIcon, "Tavmoor"); }), std::vector<std::string>{});
        const auto lines = debugOutput.during([&] { second.set(layouts::programIcon, "Tavmoor"); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("Shell_NotifyIconW NIM_ADD failed with error ", 0), 0u) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("(tray icon)\n")) << lines[0];
    }
    DestroyWindow(window);
}

} // namespace
} // namespace tavmoor
