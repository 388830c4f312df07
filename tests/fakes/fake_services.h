// A test double of the system services: files live in a map, the registry
// in a test registry.
#pragma once

#include "fakes/fake_registry.h"
#include "system/services.h"

#include <map>
#include <optional>
#include <string>

namespace tavmoor::fakes {

class FakeServices : public system::Services {
public:
    std::string readFileBeside(std::string_view name) override;
    bool replaceFileBeside(std::string_view name, std::string_view bytes) override;

    system::RegistryKey openRegistryKey(system::RegistryRoot root, std::string_view path, std::uint32_t access) override;
    system::RegistryKey createRegistryKey(system::RegistryRoot root, std::string_view path) override;
    bool registryValuePresent(system::RegistryKey key, std::string_view name) override;
    bool setRegistryText(system::RegistryKey key, std::string_view name, std::string_view text) override;
    bool removeRegistryValue(system::RegistryKey key, std::string_view name) override;
    bool removeRegistryKey(system::RegistryRoot root, std::string_view path) override;
    void closeRegistryKey(system::RegistryKey key) override;
    std::optional<std::string> currentDirectory() override;
    std::optional<std::string> executableName() override;

    std::map<std::string, std::string, std::less<>> files;
    bool failWrites = false;

    FakeRegistry registry;
    std::optional<std::string> directory = std::string{"D:\\Tools"};
    std::optional<std::string> exeName = std::string{"x.exe"};
};

} // namespace tavmoor::fakes
