/*
 * Reads the executable's path through grownString, which retries at larger sizes because
 * GetModuleFileNameW answers the capacity when it cuts the path short.
 */
#include "base/win32/module_path.h"

#include "base/win32/grown_buffer.h"

#include <windows.h>

namespace tavmoor::base {

std::wstring modulePath() {
    return grownString([](wchar_t* buffer, DWORD capacity) { return GetModuleFileNameW(nullptr, buffer, capacity); });
}

std::wstring asDirectory(std::wstring folder) {
    // Only a bare drive gains a backslash: "C:" becomes "C:\", "C:\Games" stays.
    if (folder.size() == 2 && folder[1] == L':') {
        folder += L'\\';
    }
    return folder;
}

} // namespace tavmoor::base
