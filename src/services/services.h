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
#include <vector>

namespace tavmoor::services {

// The registry roots the program writes under: HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE.
enum class RegistryRoot { currentUser, localMachine };
// An open registry key; 0 is no key.
using RegistryKey = std::uintptr_t;
// Access masks, with the values of the Windows headers (no registry view flag).
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWrite = 0x20006;

// What reading a file found: its bytes, no file there (nothing saved yet),
// or a file that is there but cannot be read (access denied, locked), which
// says nothing of its bytes.
enum class FileState { found, missing, refused };
struct FileRead {
    FileState state = FileState::missing;
    std::string bytes; // empty unless found
};
// A file held open by createFileBeside; 0 is none.
using FileHandle = std::uintptr_t;

class Services {
public:
    virtual ~Services() = default;

    // Files beside the executable; names are GBK. Each call below is one
    // step on disk, so that a save can be made whole again after a crash
    // between any two of them.

    // The whole content of the file `name` in the executable's directory.
    virtual FileRead readFileBeside(std::string_view name) = 0;

    // Creates the file `name` (replacing a file of that name), writes
    // `bytes` and flushes them to disk; the file stays open, for others to
    // read, rename or delete but not to write or hold, until closeFileBeside,
    // so that another copy of the program sees it in use. 0 when it cannot
    // be made whole; a part of it may be left.
    virtual FileHandle createFileBeside(std::string_view name, std::string_view bytes) = 0;
    virtual void closeFileBeside(FileHandle file) = 0;
    // Renames `from` to `to` in one step, replacing `to`, written through to
    // disk; true when done.
    virtual bool moveFileBeside(std::string_view from, std::string_view to) = 0;
    // Deletes the file; true when it is gone, also when it was not there.
    virtual bool removeFileBeside(std::string_view name) = 0;
    // True when some process holds the file open (a copy of the program in
    // the middle of a save).
    virtual bool fileInUse(std::string_view name) = 0;
    // The names of the files beside the executable that begin with
    // `prefix`, exactly as stored (names with no GBK form left out).
    virtual std::vector<std::string> filesBeside(std::string_view prefix) = 0;
    // This process's identifier.
    virtual unsigned long processId() = 0;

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

// A file held open by createFileBeside and the services that close it when
// it goes (or sooner, with close()).
class HeldFile {
public:
    HeldFile(Services& services, FileHandle file) : services_(services), file_(file) {}
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() { close(); }
    void close() {
        if (file_ != 0) {
            services_.closeFileBeside(file_);
            file_ = 0;
        }
    }
    explicit operator bool() const { return file_ != 0; }

private:
    Services& services_;
    FileHandle file_;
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
