// The one power operation: power off, restart, log off, suspend or
// hibernate, with the shutdown privilege enabled first where the system
// asks for it. Fire-and-forget for every caller; nothing is kept between
// calls, so every call queries, enables and requests afresh.
#pragma once

#include "services/services.h"

namespace tavmoor::system {

// The action kinds shutDownSystem takes, with their numbers; any other
// number is refused.
enum class PowerKind : int { powerOff = 1, restart = 2, logOff = 3, suspend = 4, hibernate = 5 };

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

bool isPowerKind(PowerKind kind);

// The decision alone: which request, which flags, whether the privilege
// step runs. A kind out of range asks for nothing.
PowerRequest powerRequestFor(PowerKind kind, bool force, unsigned long platformId);

// Carries the request out; true when the system accepted it, false when the
// kind is out of range, the privilege step fails (no request is made then)
// or the system refuses. The program never reads the answer.
bool shutDownSystem(services::Services& services, PowerKind kind, bool force = false);

} // namespace tavmoor::system
