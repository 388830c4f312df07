// Local time over Win32.
#include "system/services_win32.h"

#include <windows.h>

namespace tavmoor::system {

LocalTime Win32Services::localTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

} // namespace tavmoor::system
