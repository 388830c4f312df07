/*
 * Keeps one copy of an executable per session and lets a second start find the running copy. A
 * path is reduced to one comparable form through the file system's final path, or through the full
 * long path when the file cannot be opened. The guard is a named mutex whose name is built from
 * that form. showRunningCopy polls the top-level windows for one whose class, title and process
 * image match the same form, then posts it a tray left-click.
 */
#include "shell/win32/single_instance.h"

#include "base/win32/debug_trace.h"
#include "base/win32/grown_buffer.h"
#include "layouts/layouts.h"
#include "shell/instance_name.h"
#include "toolkit/constants.h"

#include <windows.h>

namespace tavmoor::shell {
namespace {

using base::UniqueFile;
using base::UniqueHandle;

// With these two values, a copy that is still starting is searched for up to 10 s, in 100 ms
// steps, which is about 100 searches.
constexpr ULONGLONG kStartingCopyWaitMs = 10000;
constexpr DWORD kPollIntervalMs = 100;

std::wstring finalPath(HANDLE file) {
    return base::grownString([file](wchar_t* buffer, DWORD capacity) {
        return GetFinalPathNameByHandleW(file, buffer, capacity, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    });
}

// Each step falls back to the one before: a failed full-path lookup returns the input unchanged,
// and a failed long-path lookup returns the full path.
std::wstring fullLongPath(const std::wstring& path) {
    const std::wstring full = base::grownString(
        [&path](wchar_t* buffer, DWORD capacity) { return GetFullPathNameW(path.c_str(), capacity, buffer, nullptr); });
    if (full.empty()) {
        return path;
    }
    const std::wstring longer = base::grownString(
        [&full](wchar_t* buffer, DWORD capacity) { return GetLongPathNameW(full.c_str(), buffer, capacity); });
    return longer.empty() ? full : longer;
}

// Opening with no access right reads nothing of the file and blocks no one.
std::wstring resolvedPath(const std::wstring& path) {
    const UniqueFile file{CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (!file) {
        base::traceLastError("CreateFileW", "one-copy name");
        return fullLongPath(path);
    }
    const std::wstring resolved = finalPath(file.get());
    return resolved.empty() ? fullLongPath(path) : resolved;
}

std::wstring imagePathOf(DWORD processId) {
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        return {};
    }
    // A buffer of 32768 wide characters covers the longest extended-length path; length comes back
    // without the terminator, so the resize trims the unused rest.
    std::wstring path(32768, L'\0');
    auto length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) {
        return {};
    }
    path.resize(length);
    return path;
}

struct CopySearch {
    const std::wstring& canonical;
    HWND found = nullptr;
    DWORD processId = 0;
};

bool isMainWindowOf(HWND window, const std::wstring& canonical, DWORD& processId) {
    wchar_t className[64]{};
    wchar_t title[16]{};
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, title, 16);
    if (std::wstring_view{className} != toolkit::kWindowClass ||
        std::wstring_view{title} != layouts::kProgramNameWide) {
        return false;
    }
    GetWindowThreadProcessId(window, &processId);
    // Windows of the calling process itself are skipped.
    if (processId == GetCurrentProcessId()) {
        return false;
    }
    const std::wstring image = imagePathOf(processId);
    // Comparing canonical forms lets a copy started through a link, a short name or other letter
    // case count as the same executable.
    return !image.empty() && canonicalPath(image) == canonical;
}

BOOL CALLBACK findCopy(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<CopySearch*>(param);
    DWORD processId = 0;
    if (isMainWindowOf(window, search->canonical, processId)) {
        search->found = window;
        search->processId = processId;
        // Returning FALSE stops EnumWindows at the first match.
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::wstring canonicalPath(const std::wstring& path) {
    std::wstring comparable = comparablePath(resolvedPath(path));
    if (!comparable.empty()) {
        // The case is folded in place over the given length; an empty result is left as it is.
        CharUpperBuffW(comparable.data(), static_cast<DWORD>(comparable.size()));
    }
    return comparable;
}

InstanceGuard::InstanceGuard(const std::wstring& canonical) {
    // The last error is cleared first, so that GetLastError reports this call only;
    // ERROR_ALREADY_EXISTS comes with a valid handle to the existing mutex.
    SetLastError(ERROR_SUCCESS);
    mutex_.reset(CreateMutexW(nullptr, FALSE, instanceGuardName(canonical).c_str()));
    const DWORD error = GetLastError();
    if (!mutex_) {
        base::traceFailure("CreateMutexW", error, "one-copy guard");
    }
    // A copy that runs with other rights holds a guard this one may not open.
    held_ = error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED;
}

void showRunningCopy(const std::wstring& canonical) {
    // GetTickCount64 does not wrap, so the deadline comparison holds for the whole wait.
    const ULONGLONG until = GetTickCount64() + kStartingCopyWaitMs;
    for (;;) {
        CopySearch search{canonical};
        EnumWindows(findCopy, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            // This start came from the user, so it may hand the foreground on.
            AllowSetForegroundWindow(search.processId);
            // What the tray icon sends its window on a left click.
            PostMessageW(search.found, toolkit::kTrayCallbackMessage, toolkit::kTrayIconId, WM_LBUTTONUP);
            return;
        }
        if (GetTickCount64() >= until) {
            return;
        }
        Sleep(kPollIntervalMs);
    }
}

} // namespace tavmoor::shell
