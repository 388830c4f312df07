// Power requests and the shutdown privilege over Win32.
#include "services/win32/win32_services.h"

#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "base/win32/unique.h"

#include <windows.h>

#include <utility>

namespace tavmoor::services {
namespace {

// The step names the traces carry: token and privilege-lookup failures under kPrivilegeStep, a
// refused ExitWindowsEx under kPowerRequest.
constexpr std::string_view kPrivilegeStep = "shutdown privilege";
constexpr std::string_view kPowerRequest = "power request";

// Wraps the token handle that openProcessToken opened; it lives as long as the unique_ptr the
// caller holds.
class Win32AccessToken final : public AccessToken {
public:
    explicit Win32AccessToken(base::UniqueHandle token) : token_(std::move(token)) {}

    unsigned long adjustPrivilege(PrivilegeId privilege, unsigned long attributes) override {
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        // PrivilegeId keeps LUID's two parts, low then high, so the identifier goes back
        // unchanged.
        privileges.Privileges[0].Luid = LUID{privilege.lowPart, privilege.highPart};
        privileges.Privileges[0].Attributes = attributes;
        // The answer is not enough: it is TRUE also when the privilege was not
        // assigned. The last error, read before anything else runs, tells.
        AdjustTokenPrivileges(token_.get(), FALSE, &privileges, 0, nullptr, nullptr);
        const DWORD error = GetLastError();
        if (error != ERROR_SUCCESS) {
            base::traceFailure("AdjustTokenPrivileges", error, kPrivilegeStep);
        }
        // Returned whether or not it was traced, so the caller reads success or "not all assigned"
        // from this value alone.
        return error;
    }

private:
    base::UniqueHandle token_;
};

} // namespace

std::unique_ptr<AccessToken> Win32Services::openProcessToken(unsigned long access) {
    base::UniqueHandle token;
    // On failure nothing is wrapped: the caller gets null and the error is in the trace.
    if (!OpenProcessToken(GetCurrentProcess(), access, token.put())) {
        base::traceLastError("OpenProcessToken", kPrivilegeStep);
        return nullptr;
    }
    return std::make_unique<Win32AccessToken>(std::move(token));
}

PrivilegeId Win32Services::lookupPrivilegeValue(std::string_view name) {
    // Zero-initialized, so a failed lookup still returns a defined value.
    LUID id{};
    if (!LookupPrivilegeValueW(nullptr, base::toWide(name).c_str(), &id)) {
        base::traceLastError("LookupPrivilegeValueW", kPrivilegeStep);
    }
    return PrivilegeId{id.LowPart, id.HighPart};
}

bool Win32Services::exitWindows(unsigned flags) {
    // The second argument is the reason, always 0 here.
    if (!ExitWindowsEx(flags, 0)) {
        base::traceLastError("ExitWindowsEx", kPowerRequest);
        return false;
    }
    return true;
}

} // namespace tavmoor::services
