// The current process's access token, as the power requests need it: one
// privilege enabled before the request.
#pragma once

#include <cstdint>

namespace tavmoor::services {

// The locally unique identifier of a privilege on this system.
struct PrivilegeId {
    std::uint32_t lowPart = 0;
    std::int32_t highPart = 0;

    friend bool operator==(const PrivilegeId&, const PrivilegeId&) = default;
};

// An open token; closed when its owner lets it go.
class AccessToken {
public:
    virtual ~AccessToken() = default;

    // Gives one privilege of the token `attributes` (the previous state is
    // neither asked for nor kept) and answers the thread's last error, read
    // at once after the call: 0 when the privilege now has them. The call
    // itself succeeds for an account that does not hold the privilege; only
    // the last error (1300, not all assigned) tells.
    virtual unsigned long adjustPrivilege(PrivilegeId privilege, unsigned long attributes) = 0;
};

} // namespace tavmoor::services
