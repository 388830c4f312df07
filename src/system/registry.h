// The registry operations: a root and one path text whose last backslash
// separates the key path from the value name.
#pragma once

#include "services/services.h"

#include <string_view>

namespace tavmoor::system {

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

// Deletes the value. True when it was deleted.
bool deleteRegistryValue(services::Services& services, services::RegistryRoot root, std::string_view path);

// Deletes the key named by the whole path, which must have no subkeys. An
// empty path names no key: the root itself is never deleted. True when the
// key was deleted.
bool deleteRegistryKey(services::Services& services, services::RegistryRoot root, std::string_view path);

} // namespace tavmoor::system
