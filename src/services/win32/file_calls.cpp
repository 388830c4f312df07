#include "services/win32/win32_services.h"

#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "base/win32/unique.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavmoor::services {
namespace {

using base::UniqueFile;

void closeFind(HANDLE search) { FindClose(search); }
using UniqueFind = base::Unique<HANDLE, closeFind, base::InvalidHandleIsEmpty>;

constexpr std::string_view kSave = "file save";
constexpr std::string_view kRead = "file read";

// Reads until the end of the file or `limit` bytes; nothing on a read error.
std::optional<std::string> readAtMost(HANDLE file, std::size_t limit) {
    std::string bytes(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + filled, static_cast<DWORD>(limit - filled), &read, nullptr)) {
            base::traceLastError("ReadFile", kRead);
            return std::nullopt;
        }
        if (read == 0) {
            break;
        }
        filled += read;
    }
    bytes.resize(filled);
    return bytes;
}

// Writes the whole of `bytes`; false (and a trace) when a write fails.
bool writeAll(HANDLE file, std::string_view bytes) {
    constexpr std::size_t kChunk = 1 << 20;
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min(bytes.size(), kChunk));
        if (!WriteFile(file, bytes.data(), size, &written, nullptr) || written == 0) {
            base::traceLastError("WriteFile", kSave);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// The name as GBK; nullopt when some character has no GBK form (the text
// would name some other file).
std::optional<std::string> exactName(std::wstring_view wide) {
    std::string gbk = base::toGbk(wide);
    if (base::toWide(gbk) != wide) {
        return std::nullopt;
    }
    return gbk;
}

} // namespace

Win32Services::Win32Services(std::wstring directory, std::wstring executableName)
    : directory_(std::move(directory)), executableName_(std::move(executableName)) {}

std::wstring Win32Services::pathOf(std::string_view name) const { return directory_ + L'\\' + base::toWide(name); }

FileRead Win32Services::readFileBeside(std::string_view name) {
    // Sharing read and write: a file another program holds open is still read.
    const UniqueFile file{CreateFileW(pathOf(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file) {
        // A file that is not there is an answer (nothing saved yet), not a
        // failure; any other error says nothing of what the file holds.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {FileState::missing, {}};
        }
        base::traceFailure("CreateFileW", error, kRead);
        return {FileState::refused, {}};
    }
    std::optional<std::string> bytes = readAtMost(file.get(), kReadLimit);
    if (!bytes) {
        return {FileState::refused, {}};
    }
    return {FileState::found, std::move(*bytes)};
}

// Shared for reading and for a rename or a delete (its own save renames it
// while it is open), but not for writing: another copy's probe, which
// shares nothing, finds it in use.
FileHandle Win32Services::createFileBeside(std::string_view name, std::string_view bytes) {
    UniqueFile file{CreateFileW(pathOf(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file) {
        base::traceLastError("CreateFileW", kSave);
        return 0;
    }
    if (!writeAll(file.get(), bytes)) {
        return 0;
    }
    if (!FlushFileBuffers(file.get())) {
        base::traceLastError("FlushFileBuffers", kSave);
        return 0;
    }
    return reinterpret_cast<FileHandle>(file.release());
}

void Win32Services::closeFileBeside(FileHandle file) {
    // untraced: the file is whole on disk already; a failed close changes nothing.
    CloseHandle(reinterpret_cast<HANDLE>(file));
}

bool Win32Services::moveFileBeside(std::string_view from, std::string_view to) {
    if (!MoveFileExW(pathOf(from).c_str(), pathOf(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        base::traceLastError("MoveFileExW", kSave);
        return false;
    }
    return true;
}

bool Win32Services::removeFileBeside(std::string_view name) {
    if (!DeleteFileW(pathOf(name).c_str())) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return true;
        }
        base::traceFailure("DeleteFileW", error, kSave);
        return false;
    }
    return true;
}

// Opened sharing nothing: refused with a sharing violation while anyone
// holds it open.
bool Win32Services::fileInUse(std::string_view name) {
    const UniqueFile probe{
        CreateFileW(pathOf(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!probe) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            return true;
        }
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            base::traceFailure("CreateFileW", error, kSave);
        }
    }
    return false;
}

std::vector<std::string> Win32Services::filesBeside(std::string_view prefix) {
    std::vector<std::string> names;
    const std::wstring wantedPrefix = base::toWide(prefix);
    WIN32_FIND_DATAW found{};
    const UniqueFind search{FindFirstFileW(pathOf(std::string{prefix} + "*").c_str(), &found)};
    if (!search) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            base::traceFailure("FindFirstFileW", error, kSave);
        }
        return names;
    }
    do {
        // A pattern may also match a short 8.3 name: only the long name counts.
        const std::wstring_view name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            name.substr(0, wantedPrefix.size()) == wantedPrefix) {
            if (auto gbk = exactName(name)) {
                names.push_back(std::move(*gbk));
            }
        }
    } while (FindNextFileW(search.get(), &found));
    return names;
}

unsigned long Win32Services::processId() { return GetCurrentProcessId(); }

} // namespace tavmoor::services
