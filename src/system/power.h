// The one power operation: power off or restart, with the shutdown
// privilege enabled first. Fire-and-forget for every caller; nothing is kept
// between calls, so every call enables and requests afresh.
#pragma once

#include "services/services.h"

#include <optional>

namespace tavmoor::system {

// The actions the program asks for.
enum class PowerKind { powerOff, restart };

// Values of the Windows headers.
constexpr unsigned kEwxReboot = 2;
constexpr unsigned kEwxForce = 4;
constexpr unsigned kEwxPowerOff = 8;
constexpr unsigned long kTokenAdjustPrivileges = 0x20;
constexpr unsigned long kTokenQuery = 0x8;
constexpr unsigned long kSePrivilegeEnabled = 2;
constexpr char kShutdownPrivilege[] = "SeShutdownPrivilege";

// The decision alone: the flags of the request to end the session, with
// EWX_FORCE when forced; nothing for a value that names no kind.
std::optional<unsigned> exitFlagsFor(PowerKind kind, bool force);

// Enables the shutdown privilege, then asks Windows to end the session; true
// when the system accepted the request, false when the kind is none of the
// above (nothing is called then), the privilege step fails (no request is
// made then) or the system refuses. The program never reads the answer.
bool shutDownSystem(services::Services& services, PowerKind kind, bool force = false);

} // namespace tavmoor::system
