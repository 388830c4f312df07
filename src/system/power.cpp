#include "system/power.h"

namespace tavmoor::system {
namespace {

std::optional<unsigned> requestFlags(PowerKind kind) {
    switch (kind) {
    case PowerKind::powerOff: return kEwxPowerOff;
    case PowerKind::restart: return kEwxReboot;
    }
    return std::nullopt;
}

// The privilege is left enabled: nothing is restored after the request.
// Any last error fails the step, not-all-assigned (1300) included, which is
// what an account without the privilege gets from a successful call.
bool enableShutdownPrivilege(services::Services& services) {
    const auto token = services.openProcessToken(kTokenAdjustPrivileges | kTokenQuery);
    if (!token) {
        return false;
    }
    const services::PrivilegeId shutdown = services.lookupPrivilegeValue(kShutdownPrivilege);
    return token->adjustPrivilege(shutdown, kSePrivilegeEnabled) == 0;
}

} // namespace

std::optional<unsigned> exitFlagsFor(PowerKind kind, bool force) {
    const auto flags = requestFlags(kind);
    if (!flags) {
        return std::nullopt;
    }
    return *flags | (force ? kEwxForce : 0u);
}

bool shutDownSystem(services::Services& services, PowerKind kind, bool force) {
    const auto flags = exitFlagsFor(kind, force);
    if (!flags || !enableShutdownPrivilege(services)) {
        return false;
    }
    return services.exitWindows(*flags);
}

} // namespace tavmoor::system
