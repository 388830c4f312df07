// Local time over Win32.
#include "services/win32/win32_services.h"

#include <windows.h>

namespace tavmoor::services {

LocalTime Win32Services::localTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

} // namespace tavmoor::services
