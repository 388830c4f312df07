/*
 * Gets the executable's full path, doubling the buffer until GetModuleFileNameW no longer fills
 * it.
 */
#include "toolkit/win32/module_path.h"

#include <windows.h>

namespace tavmoor::toolkit::win32 {

std::wstring modulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A length equal to the buffer size means the path was cut short, so the buffer grows:
        // 260, then 520, then 1040 characters.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace tavmoor::toolkit::win32
