/*
 * Carries out the registry operations on one path text split into a key path and a value name.
 * Each operation holds the key it opens in an OwnedRegistryKey for the length of the call.
 */
#include "system/registry.h"

namespace tavmoor::system {
namespace {

bool isLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

} // namespace

RegistryPath splitRegistryPath(std::string_view path) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isLeadByte(path[i])) {
            // A lead byte with no trail byte ends the scan, and any backslash found before it
            // still counts.
            if (i + 1 == path.size()) {
                break;
            }
            // Skips the trail byte: the bytes 0xB0 0x5C take the 0x5C along as part of the
            // character, so it is not recorded as a split.
            ++i;
        } else if (path[i] == '\\') {
            last = i;
        }
    }
    if (last == std::string_view::npos) {
        return {{}, path};
    }
    // Example: SOFTWARE\Run\Tavmoor gives the key SOFTWARE\Run and the value Tavmoor.
    return {path.substr(0, last), path.substr(last + 1)};
}

bool registryValueExists(services::Services& services, services::RegistryRoot root, std::string_view path) {
    const auto [key, value] = splitRegistryPath(path);
    const services::OwnedRegistryKey opened{services, services.openRegistryKey(root, key, services::kKeyRead)};
    return opened && services.registryValuePresent(opened.get(), value);
}

bool writeRegistryValue(services::Services& services, services::RegistryRoot root, std::string_view path,
                        std::string_view text) {
    const auto [key, value] = splitRegistryPath(path);
    services::RegistryKey handle = services.openRegistryKey(root, key, services::kKeyWrite);
    // A zero handle means the open for writing failed, and the key is then created.
    if (handle == 0) {
        handle = services.createRegistryKey(root, key);
    }
    const services::OwnedRegistryKey opened{services, handle};
    return opened && services.setRegistryText(opened.get(), value, text);
}

bool deleteRegistryValue(services::Services& services, services::RegistryRoot root, std::string_view path) {
    const auto [key, value] = splitRegistryPath(path);
    const services::OwnedRegistryKey opened{services, services.openRegistryKey(root, key, services::kKeyWrite)};
    return opened && services.removeRegistryValue(opened.get(), value);
}

bool deleteRegistryKey(services::Services& services, services::RegistryRoot root, std::string_view path) {
    // An empty path would name the root, so it is refused before any call is made.
    return !path.empty() && services.removeRegistryKey(root, path);
}

} // namespace tavmoor::system
