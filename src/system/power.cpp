#include "system/power.h"

namespace tavmoor::system {
namespace {

unsigned exitFlagsFor(PowerKind kind, unsigned long platformId) {
    switch (kind) {
    case PowerKind::powerOff: return platformId == kPlatformNt ? kEwxPowerOff : kEwxShutdown;
    case PowerKind::restart: return kEwxReboot;
    default: return kEwxLogOff;
    }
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

bool isPowerKind(PowerKind kind) {
    const int number = static_cast<int>(kind);
    return number >= static_cast<int>(PowerKind::powerOff) && number <= static_cast<int>(PowerKind::hibernate);
}

PowerRequest powerRequestFor(PowerKind kind, bool force, unsigned long platformId) {
    if (!isPowerKind(kind)) {
        return {};
    }
    PowerRequest request{.privilegeStep = platformId == kPlatformNt, .force = force};
    if (kind == PowerKind::suspend || kind == PowerKind::hibernate) {
        request.call = PowerRequest::Call::setSystemPowerState;
        request.suspend = kind == PowerKind::suspend;
        return request;
    }
    request.call = PowerRequest::Call::exitWindows;
    request.flags = exitFlagsFor(kind, platformId) | (force ? kEwxForce : 0u);
    return request;
}

bool shutDownSystem(services::Services& services, PowerKind kind, bool force) {
    if (!isPowerKind(kind)) {
        return false;
    }
    const PowerRequest request = powerRequestFor(kind, force, services.platformId());
    if (request.privilegeStep && !enableShutdownPrivilege(services)) {
        return false;
    }
    if (request.call == PowerRequest::Call::setSystemPowerState) {
        return services.setSystemPowerState(request.suspend, request.force);
    }
    return services.exitWindows(request.flags);
}

} // namespace tavmoor::system
