#include "base/win32/module_path.h"

#include "base/win32/grown_buffer.h"

#include <windows.h>

namespace tavmoor::base {

std::wstring modulePath() {
    return grownString([](wchar_t* buffer, DWORD capacity) { return GetModuleFileNameW(nullptr, buffer, capacity); });
}

} // namespace tavmoor::base
