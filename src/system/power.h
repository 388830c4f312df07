// The one power operation: power off, restart, log off, suspend or
// hibernate, with the shutdown privilege enabled first where the system
// asks for it. Fire-and-forget for every caller; nothing is kept between
// calls, so every call queries, enables and requests afresh.
#pragma once

#include "system/services.h"

namespace tavmoor::system {

// The action kinds shutDownSystem takes; any other value is refused.
namespace power {
constexpr int powerOff = 1;
constexpr int restart = 2;
constexpr int logOff = 3;
constexpr int suspend = 4;
constexpr int hibernate = 5;
} // namespace power

// Values of the Windows headers.
constexpr unsigned long kPlatformNt = 2; // VER_PLATFORM_WIN32_NT
constexpr unsigned kEwxLogOff = 0;
constexpr unsigned kEwxShutdown = 1;
constexpr unsigned kEwxReboot = 2;
constexpr unsigned kEwxForce = 4;
constexpr unsigned kEwxPowerOff = 8;
constexpr unsigned long kTokenAdjustPrivileges = 0x20;
constexpr unsigned long kTokenQuery = 0x8;
constexpr unsigned long kSePrivilegeEnabled = 2;
constexpr char kShutdownPrivilege[] = "SeShutdownPrivilege";

// What one call asks of the system.
struct PowerRequest {
    enum class Call { none, exitWindows, setSystemPowerState };
    Call call = Call::none;
    // The shutdown privilege is enabled first (NT family only).
    bool privilegeStep = false;
    // For exitWindows.
    unsigned flags = 0;
    // For setSystemPowerState.
    bool suspend = false;
    bool force = false;

    friend bool operator==(const PowerRequest&, const PowerRequest&) = default;
};

bool isPowerKind(int kind);

// The decision alone: which request, which flags, whether the privilege
// step runs. A kind out of range asks for nothing.
PowerRequest powerRequestFor(int kind, bool force, unsigned long platformId);

// Carries the request out; true when the system accepted it, false when the
// kind is out of range, the privilege step fails (no request is made then)
// or the system refuses. The program never reads the answer.
bool shutDownSystem(Services& services, int kind, bool force = false);

} // namespace tavmoor::system
