#include "fakes/fake_services.h"

namespace tavmoor::fakes {

std::string FakeServices::readFileBeside(std::string_view name) {
    const auto found = files.find(name);
    return found == files.end() ? std::string{} : found->second;
}

bool FakeServices::replaceFileBeside(std::string_view name, std::string_view bytes) {
    if (failWrites) {
        return false;
    }
    files.insert_or_assign(std::string{name}, std::string{bytes});
    return true;
}

system::RegistryKey FakeServices::openRegistryKey(system::RegistryRoot root, std::string_view path,
                                                  std::uint32_t access) {
    return registry.open(root, path, access);
}

system::RegistryKey FakeServices::createRegistryKey(system::RegistryRoot root, std::string_view path) {
    return registry.create(root, path);
}

bool FakeServices::registryValuePresent(system::RegistryKey key, std::string_view name) {
    return registry.query(key, name);
}

bool FakeServices::setRegistryText(system::RegistryKey key, std::string_view name, std::string_view text) {
    return registry.setText(key, name, text);
}

bool FakeServices::removeRegistryValue(system::RegistryKey key, std::string_view name) {
    return registry.removeValue(key, name);
}

bool FakeServices::removeRegistryKey(system::RegistryRoot root, std::string_view path) {
    return registry.removeKey(root, path);
}

void FakeServices::closeRegistryKey(system::RegistryKey key) { registry.close(key); }

std::optional<std::string> FakeServices::currentDirectory() { return directory; }

std::optional<std::string> FakeServices::executableName() { return exeName; }

} // namespace tavmoor::fakes
