/*
 * Starts and watches a copy of the program under test from a separate test process. Paths of built
 * files come from environment variables, and TempFolder gives each test a fresh folder that is
 * deleted afterwards. RunningTavmoor owns the process and thread handles from CreateProcessW and
 * finds the main window by polling EnumWindows. Once it has found the window, it caches the window
 * and records the window's GUI thread. threadId_ stays zero until mainWindow has found the window,
 * so focus, capture and messageBox depend on that call coming first. Free helpers read window text
 * and class across processes, and they wait while pumping this thread's messages.
 */
#include "running_tavmoor.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace tavmoor::blackbox {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The fallback is a relative name, resolved against the test process's current folder when it is
// copied.
fs::path builtExecutable() { return builtFile("TAVMOOR_EXE", "Tavmoor.exe"); }

fs::path builtFile(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::string path = value ? value : fallback;
    // Only a path starting with '/' is mapped: each slash becomes a backslash and Z: is prefixed,
    // so /build/Tavmoor.exe becomes Z:\build\Tavmoor.exe. Windows paths and the fallback pass
    // through unchanged, and a variable set to an empty value gives an empty path.
    if (!path.empty() && path.front() == '/') {
        for (char& c : path) {
            c = c == '/' ? '\\' : c;
        }
        path = "Z:" + path;
    }
    return fs::path(path);
}

TempFolder::TempFolder(const std::wstring& nameHint) {
    // Counts the folders this process has made, so two folders with the same hint in one run get
    // distinct names, such as "tavmoor test 4120-1" and then "tavmoor test 4120-2".
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            (nameHint + L" " + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    // Clears anything left under the same name, for example by an earlier process that had the
    // same id, so the folder starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a file that cannot be removed from throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempFolder::write(const std::wstring& name, const std::string& bytes) const {
    // Binary mode keeps bytes such as \r\n and embedded zeros exactly as given, which the tests
    // about stored bytes depend on.
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> TempFolder::read(const std::wstring& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // A missing file gives nullopt, which stays distinct from an existing empty file that reads as
    // an empty string.
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RunningTavmoor::RunningTavmoor(const fs::path& folder) {
    const fs::path exe = folder / L"Tavmoor.exe";
    // Overwriting lets a test reuse a folder that already holds a copy.
    fs::copy_file(builtExecutable(), exe, fs::copy_options::overwrite_existing);
    start(exe);
}

RunningTavmoor::RunningTavmoor(const Existing& existing) { start(existing.exe); }

// If CreateProcessW fails, process_ stays zeroed, so running() is false and mainWindow returns
// null without waiting.
void RunningTavmoor::start(const fs::path& exe) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Quoting keeps the first argument whole even though TempFolder names always contain spaces.
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    // Started from another folder: the program must make its own folder current.
    CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                   fs::temp_directory_path().c_str(), &startup, &process_);
}

RunningTavmoor::~RunningTavmoor() {
    if (process_.hProcess != nullptr) {
        // Only a process that still runs is ended, with exit code 1. The wait of up to 10 s lets
        // it end before the handles close and the folder's removal tries to delete the copied
        // executable.
        if (running()) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 10000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
}

namespace {

// Carries the process to match and the window found, passed to findMain through the LPARAM of
// EnumWindows.
struct Search {
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK findMain(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Process, class and title must all match; returning FALSE stops the enumeration at the first
    // match.
    if (owner == search->processId && classOf(window) == L"TavmoorWindow" && textOf(window) == L"Tavmoor") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND RunningTavmoor::mainWindow(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Polls every 50 ms until a window is found, the time runs out, or there is no process. Once
    // found, main_ is cached, so later calls return at once.
    while (main_ == nullptr && process_.hProcess != nullptr && std::chrono::steady_clock::now() < until) {
        Search search{process_.dwProcessId};
        EnumWindows(findMain, reinterpret_cast<LPARAM>(&search));
        main_ = search.found;
        if (main_ == nullptr) {
            pause(50ms);
        }
    }
    // The thread id is taken only on the first find, and the idle wait runs only then.
    if (main_ != nullptr && threadId_ == 0) {
        threadId_ = GetWindowThreadProcessId(main_, nullptr);
        // The window exists before its created handler has run; the program
        // is ready once its message loop waits for input.
        WaitForInputIdle(process_.hProcess, 10000);
    }
    return main_;
}

// Goes through children() each time, which calls mainWindow() with its default 30 s wait if no
// window has been found yet.
HWND RunningTavmoor::clockLabel() {
    for (HWND child : children()) {
        if (GetDlgCtrlID(child) == kClockLabel) {
            return child;
        }
    }
    return nullptr;
}

// EnumChildWindows visits descendants as well as direct children, which is how controls inside
// group boxes are found.
std::vector<HWND> RunningTavmoor::children() {
    std::vector<HWND> found;
    EnumChildWindows(
        mainWindow(),
        [](HWND child, LPARAM param) {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The first exact, case-sensitive match in enumeration order wins.
HWND RunningTavmoor::child(const std::wstring& text) {
    for (HWND window : children()) {
        if (textOf(window) == text) {
            return window;
        }
    }
    return nullptr;
}

namespace {

GUITHREADINFO guiThreadInfo(DWORD threadId) {
    GUITHREADINFO info{};
    // The API requires cbSize to be set before the call.
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(threadId, &info);
    return info;
}

struct BoxSearch {
    DWORD threadId;
    HWND found = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    // The visibility and thread checks keep hidden dialogs and other programs' boxes out of the
    // result.
    if (classOf(window) == L"#32770" && IsWindowVisible(window) &&
        GetWindowThreadProcessId(window, nullptr) == search->threadId) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND RunningTavmoor::focus() const { return guiThreadInfo(threadId_).hwndFocus; }

HWND RunningTavmoor::capture() const { return guiThreadInfo(threadId_).hwndCapture; }

HWND RunningTavmoor::messageBox(std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        BoxSearch search{threadId_};
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
        // At least one search runs even with a zero timeout, so a box that is already up is found.
        if (search.found != nullptr || std::chrono::steady_clock::now() >= until) {
            return search.found;
        }
        pause(50ms);
    }
}

bool RunningTavmoor::running() const {
    // A zero-timeout wait only polls: WAIT_TIMEOUT means the process has not ended yet.
    return process_.hProcess != nullptr && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> RunningTavmoor::waitForExit(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < until) {
        pause(50ms);
    }
    DWORD code = 0;
    // A process that still runs, or one whose exit code cannot be read, gives nullopt, so a
    // timeout is never mistaken for an exit code of 0.
    if (running() || !GetExitCodeProcess(process_.hProcess, &code)) {
        return std::nullopt;
    }
    return code;
}

std::string hourFarFromNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Adds 12 and wraps at 24, with no leading zero: at 07:xx the result is "19", and at 15:xx it
    // is "3".
    return std::to_string((now.wHour + 12) % 24);
}

std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    // SMTO_ABORTIFHUNG with a 5 s limit keeps a hung window from blocking the test; a failed
    // length query gives an empty string.
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        return {};
    }
    // One extra slot takes the terminating zero that WM_GETTEXT writes. The text is then cut to
    // the count actually copied, which excludes that zero, and a failed second call leaves it
    // empty.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[128]{};
    // Names longer than 127 characters are cut, and the zeroed buffer yields an empty name if the
    // call fails.
    GetClassNameW(window, name, 128);
    return name;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that is already true returns true even
    // with a zero timeout. The deadline can be overrun by one 50 ms step plus the condition's own
    // time.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        pause(50ms);
    }
    return true;
}

HWND openMenuOf(DWORD threadId) {
    // Only the single window FindWindowW returns is checked, and it counts only if it is visible
    // and belongs to threadId.
    const HWND menu = FindWindowW(L"#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == threadId ? menu
                                                                                                           : nullptr;
}

void pause(std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        MSG message;
        // Drains every queued message each round, then sleeps 10 ms, so windows this thread owns
        // keep working; the total can exceed duration by one round.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace tavmoor::blackbox
