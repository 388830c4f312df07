#include "system/registry.h"

namespace tavmoor::system {
namespace {

bool isLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

} // namespace

services::RegistryRoot registryRoot(int number) {
    switch (number) {
    case 1: return services::RegistryRoot::classesRoot;
    case 2: return services::RegistryRoot::currentConfig;
    case 4: return services::RegistryRoot::localMachine;
    case 5: return services::RegistryRoot::users;
    default: return services::RegistryRoot::currentUser;
    }
}

RegistryPath splitRegistryPath(std::string_view path) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isLeadByte(path[i])) {
            if (i + 1 == path.size()) {
                break;
            }
            ++i;
        } else if (path[i] == '\\') {
            last = i;
        }
    }
    if (last == std::string_view::npos) {
        return {{}, path};
    }
    return {path.substr(0, last), path.substr(last + 1)};
}

bool registryValueExists(services::Services& services, services::RegistryRoot root, std::string_view path) {
    const auto [key, value] = splitRegistryPath(path);
    const services::OwnedRegistryKey opened{services, services.openRegistryKey(registryRoot(static_cast<int>(root)),
                                                                               key, services::kKeyRead)};
    return opened && services.registryValuePresent(opened.get(), value);
}

bool writeRegistryValue(services::Services& services, services::RegistryRoot root, std::string_view path,
                        std::string_view text) {
    const auto [key, value] = splitRegistryPath(path);
    services::RegistryKey handle = services.openRegistryKey(registryRoot(static_cast<int>(root)), key,
                                                            services::kKeyWrite);
    if (handle == 0) {
        handle = services.createRegistryKey(registryRoot(static_cast<int>(root)), key);
    }
    const services::OwnedRegistryKey opened{services, handle};
    return opened && services.setRegistryText(opened.get(), value, text);
}

bool deleteRegistryValue(services::Services& services, services::RegistryRoot root, std::string_view path) {
    const auto [key, value] = splitRegistryPath(path);
    bool deleted = false;
    {
        const services::OwnedRegistryKey opened{services, services.openRegistryKey(registryRoot(static_cast<int>(root)),
                                                                                   key, services::kKeyWrite)};
        deleted = opened && services.removeRegistryValue(opened.get(), value);
    }
    // An empty path names no key: deleting "" would aim at the root itself.
    if (!deleted && !path.empty()) {
        deleted = services.removeRegistryKey(registryRoot(static_cast<int>(root)), path);
    }
    return deleted;
}

} // namespace tavmoor::system
