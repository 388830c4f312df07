// Tavmoor.exe started the way a user starts it: a copy of the executable in
// a folder of its own (so its settings files are the test's), its main
// window found by class and title within its process.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavmoor::blackbox {

// Control identifiers of the main window: the layout index plus one.
constexpr int kSaveButton = 4;  // 按钮1
constexpr int kMinuteField = 5; // 编辑框2
constexpr int kHourField = 6;   // 编辑框1
constexpr int kClockLabel = 8;  // 标签_当前时间, inside the group box 分组框1

// The tray icon's callback to the main window: message, icon id in wParam,
// the mouse message in lParam.
constexpr UINT kTrayCallback = WM_APP + 100;
constexpr UINT kTrayIconId = 100;
// The tray menu's "退出", as the menu sends it once it closes.
constexpr WPARAM kQuitCommand = 20005;

// The built executable, from TAVMOOR_EXE (a Linux path is mapped to Z:).
std::filesystem::path builtExecutable();
// A built file named by the environment `variable` the same way; `fallback`
// when it is not set.
std::filesystem::path builtFile(const char* variable, const char* fallback);

// A fresh, empty folder under the temporary folder; removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& nameHint = L"tavmoor test");
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::wstring& name, const std::string& bytes) const;
    std::optional<std::string> read(const std::wstring& name) const;

private:
    std::filesystem::path path_;
};

class RunningTavmoor {
public:
    // Copies the executable into `folder` and starts it there.
    explicit RunningTavmoor(const std::filesystem::path& folder);
    // Starts the executable at `exe` as it is: a second start of a copy.
    struct Existing {
        std::filesystem::path exe;
    };
    explicit RunningTavmoor(const Existing& existing);
    RunningTavmoor(const RunningTavmoor&) = delete;
    RunningTavmoor& operator=(const RunningTavmoor&) = delete;
    // Ends the process if it still runs.
    ~RunningTavmoor();

    // The main window, once it exists (waits a bounded time); null if none.
    HWND mainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // A control of the main window by its window text (wide).
    HWND child(const std::wstring& text);
    // The child windows of the main window (and of its group boxes), in Z order.
    std::vector<HWND> children();
    DWORD threadId() const { return threadId_; }
    // The program's focus and mouse capture, as its GUI thread holds them.
    HWND focus() const;
    HWND capture() const;
    // A message box of the program that is up now, or once it comes up
    // within the timeout; null if none.
    HWND messageBox(std::chrono::milliseconds timeout) const;

    bool running() const;
    // The exit code once the process has ended within the timeout.
    std::optional<DWORD> waitForExit(std::chrono::milliseconds timeout);

    // The clock label, inside its group box; null if none.
    HWND clockLabel();

private:
    void start(const std::filesystem::path& exe);

    PROCESS_INFORMATION process_{};
    DWORD threadId_ = 0;
    HWND main_ = nullptr;
};

// An hour twelve hours from now, as "%d". A test that needs a real set time
// uses it, so that the program, which runs on the real clock, never opens its
// reminder or asks for power-off in the middle of the test.
std::string hourFarFromNow();

// Window text read with WM_GETTEXT, which works across processes for every
// kind of control (GetWindowText does not read another process's edit box).
std::wstring textOf(HWND window);
std::wstring classOf(HWND window);

// Pumps this thread's messages until `condition` holds; false when the time
// ran out first.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The open popup menu (class #32768) of the GUI thread `threadId`, if any.
HWND openMenuOf(DWORD threadId);

// Pumps this thread's messages for a while (the test process owns windows of
// its own only in a few tests; sleeping would stall them).
void pause(std::chrono::milliseconds duration);

} // namespace tavmoor::blackbox
