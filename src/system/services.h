// The system services the program's handlers use besides the toolkit: files
// beside the executable, local time, power requests (and, as the program
// grows, the registry). One Win32 implementation; tests use a double.
#pragma once

#include "system/access_token.h"
#include "system/local_time.h"

#include <memory>
#include <string>
#include <string_view>

namespace tavmoor::system {

class Services {
public:
    virtual ~Services() = default;

    // The whole content of the file `name` in the executable's directory, as
    // bytes. Empty when the file is missing, cannot be read, or is empty.
    virtual std::string readFileBeside(std::string_view name) = 0;

    // Replaces the file `name` in the executable's directory with `bytes`.
    // Either the new content is stored whole, or the old file stays as it
    // was; true when the new content is stored.
    virtual bool replaceFileBeside(std::string_view name, std::string_view bytes) = 0;

    // The local date and time now.
    virtual LocalTime localTime() = 0;

    // Power requests and the privilege they need, one system call each.
    // The platform id of the running system (2: the NT family).
    virtual unsigned long platformId() = 0;
    // The current process's token opened with `access`; null when it cannot be.
    virtual std::unique_ptr<AccessToken> openProcessToken(unsigned long access) = 0;
    // The identifier of the privilege `name` on the local system (a failed
    // lookup is not reported; the adjustment after it then fails).
    virtual PrivilegeId lookupPrivilegeValue(std::string_view name) = 0;
    // Asks Windows to end the session with `flags` (ExitWindowsEx, reason 0);
    // true when the request was accepted.
    virtual bool exitWindows(unsigned flags) = 0;
    // Suspends (or hibernates) the machine; true when accepted.
    virtual bool setSystemPowerState(bool suspend, bool force) = 0;
};

} // namespace tavmoor::system
