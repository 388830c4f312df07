#include "services/win32/win32_services.h"

#include "base/wide_decimal.h"
#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "base/win32/unique.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace tavmoor::services {
namespace {

using base::UniqueFile;

constexpr std::string_view kSave = "file save";
constexpr std::string_view kRead = "file read";

// Reads until the end of the file or `limit` bytes; empty on a read error.
std::string readAtMost(HANDLE file, std::size_t limit) {
    std::string bytes(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + filled, static_cast<DWORD>(limit - filled), &read, nullptr)) {
            base::traceLastError("ReadFile", kRead);
            return {};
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

// Beside the target, so that the rename stays within one directory of one
// volume and replaces the target in one step; the process id keeps two
// running copies of the program from sharing a temporary file.
std::wstring temporaryPathFor(const std::wstring& target) {
    return target + L"." + base::wideDecimal(GetCurrentProcessId()) + L".tmp";
}

// The new content, complete and on disk, before it takes the target's name.
// The file is closed on return, as the rename needs.
bool writeTemporary(const std::wstring& path, std::string_view bytes) {
    const UniqueFile file{
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file) {
        base::traceLastError("CreateFileW", kSave);
        return false;
    }
    if (!writeAll(file.get(), bytes)) {
        return false;
    }
    if (!FlushFileBuffers(file.get())) {
        base::traceLastError("FlushFileBuffers", kSave);
        return false;
    }
    return true;
}

} // namespace

Win32Services::Win32Services(std::wstring directory, std::wstring executableName)
    : directory_(std::move(directory)), executableName_(std::move(executableName)) {}

std::wstring Win32Services::pathOf(std::string_view name) const { return directory_ + L'\\' + base::toWide(name); }

std::string Win32Services::readFileBeside(std::string_view name) {
    // Sharing read and write: a file another program holds open is still read.
    const UniqueFile file{CreateFileW(pathOf(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file) {
        // A file that is not there is an answer (nothing saved yet), not a failure.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            base::traceFailure("CreateFileW", error, kRead);
        }
        return {};
    }
    return readAtMost(file.get(), kReadLimit);
}

bool Win32Services::replaceFileBeside(std::string_view name, std::string_view bytes) {
    const std::wstring target = pathOf(name);
    const std::wstring temporary = temporaryPathFor(target);
    if (!writeTemporary(temporary, bytes)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        base::traceLastError("MoveFileExW", kSave);
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace tavmoor::services
