// The system services the program's handlers use besides the toolkit: files
// beside the executable, local time, power requests with the privilege they
// need, the registry, and where the executable lies. One Win32
// implementation; tests use a double.
#pragma once

#include "services/access_token.h"
#include "services/local_time.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavmoor::services {

// The registry roots the program writes under: HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE.
enum class RegistryRoot { currentUser, localMachine };
// An open registry key; 0 is no key.
using RegistryKey = std::uintptr_t;
// Access masks, with the values of the Windows headers (no registry view flag).
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWrite = 0x20006;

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
    // The current process's token opened with `access`; null when it cannot be.
    virtual std::unique_ptr<AccessToken> openProcessToken(unsigned long access) = 0;
    // The identifier of the privilege `name` on the local system (a failed
    // lookup is not reported; the adjustment after it then fails).
    virtual PrivilegeId lookupPrivilegeValue(std::string_view name) = 0;
    // Asks Windows to end the session with `flags` (ExitWindowsEx, reason 0);
    // true when the request was accepted.
    virtual bool exitWindows(unsigned flags) = 0;

    // Registry primitives; key paths and value names are GBK. Each open or
    // created key is closed with closeRegistryKey. An empty key path names
    // the root itself.
    virtual RegistryKey openRegistryKey(RegistryRoot root, std::string_view path, std::uint32_t access) = 0;
    // Opens the key for writing, creating it and any missing parents.
    virtual RegistryKey createRegistryKey(RegistryRoot root, std::string_view path) = 0;
    // True when the key holds a value of that name, of whatever type.
    virtual bool registryValuePresent(RegistryKey key, std::string_view name) = 0;
    // Stores `text` as a string value (REG_SZ), its terminating zero included.
    virtual bool setRegistryText(RegistryKey key, std::string_view name, std::string_view text) = 0;
    virtual bool removeRegistryValue(RegistryKey key, std::string_view name) = 0;
    // Deletes the key `path` under the root; it must have no subkeys.
    virtual bool removeRegistryKey(RegistryRoot root, std::string_view path) = 0;
    virtual void closeRegistryKey(RegistryKey key) = 0;

    // The executable's folder as recorded at start-up, GBK, named as Windows
    // names a directory: no trailing backslash except at a drive root
    // ("C:\"). Empty when the executable's path could not be read; nullopt
    // when it has no GBK form.
    virtual std::optional<std::string> executableFolder() = 0;
    // The executable's file name with its extension, as recorded at start-up,
    // GBK; nullopt when it has no GBK form.
    virtual std::optional<std::string> executableName() = 0;
};

// An open registry key and the services that close it when it goes; what
// the registry operations hold instead of a raw key.
class OwnedRegistryKey {
public:
    OwnedRegistryKey(Services& services, RegistryKey key) : services_(services), key_(key) {}
    OwnedRegistryKey(const OwnedRegistryKey&) = delete;
    OwnedRegistryKey& operator=(const OwnedRegistryKey&) = delete;
    ~OwnedRegistryKey() {
        if (key_ != 0) {
            services_.closeRegistryKey(key_);
        }
    }
    RegistryKey get() const { return key_; }
    explicit operator bool() const { return key_ != 0; }

private:
    Services& services_;
    RegistryKey key_;
};

} // namespace tavmoor::services
