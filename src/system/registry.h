// The registry operations: a root number and one path text whose last
// backslash separates the key path from the value name. Root numbers:
// 1 HKEY_CLASSES_ROOT, 2 HKEY_CURRENT_CONFIG, 3 HKEY_CURRENT_USER,
// 4 HKEY_LOCAL_MACHINE, 5 HKEY_USERS, any other HKEY_CURRENT_USER.
#pragma once

#include "services/services.h"

#include <string_view>

namespace tavmoor::system {

// The root a number names: 1 to 5 as services::RegistryRoot numbers them, any other
// number HKEY_CURRENT_USER. The operations below read their root this way,
// so services::RegistryRoot{7} is HKEY_CURRENT_USER too.
services::RegistryRoot registryRoot(int number);

// A path split at its last backslash, scanned as GBK: a byte of 0x80 or more
// leads a double-byte character and takes the byte after it along, so a
// trail byte of 0x5C never splits. A lead byte as the last byte ends the
// scan. Without a backslash the key path is empty (the root itself) and the
// whole path is the value name.
struct RegistryPath {
    std::string_view key;
    std::string_view value;
    friend bool operator==(const RegistryPath&, const RegistryPath&) = default;
};
RegistryPath splitRegistryPath(std::string_view path);

// True when the key opens for reading and holds the value, of any type.
bool registryValueExists(services::Services& services, services::RegistryRoot root, std::string_view path);

// Stores `text` as a string value, creating the key when it cannot be opened
// for writing. True when the value was set.
bool writeRegistryValue(services::Services& services, services::RegistryRoot root, std::string_view path,
                        std::string_view text);

// Deletes the value; failing that, deletes a key named by the whole path.
// True when either was deleted.
bool deleteRegistryValue(services::Services& services, services::RegistryRoot root, std::string_view path);

} // namespace tavmoor::system
