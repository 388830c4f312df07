// The system services over Win32: the settings files beside the executable
// (file_calls.cpp), local time (time_calls.cpp), power requests and the
// shutdown privilege (power_calls.cpp), the registry (registry_calls.cpp),
// the executable's folder and name (process_calls.cpp).
#pragma once

#include "services/services.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavmoor::services {

class Win32Services final : public Services {
public:
    // A file beside the executable is read only this far. A time field needs
    // a few bytes; the bound keeps a huge or garbage file from stalling the
    // start or flooding an edit box. Reading stops there without an error.
    static constexpr std::size_t kReadLimit = 64 * 1024;

    // `directory`: the executable's directory, without a trailing backslash;
    // `executableName`: its file name with the extension.
    explicit Win32Services(std::wstring directory, std::wstring executableName = {});

    // At most kReadLimit bytes from the start of the file.
    FileRead readFileBeside(std::string_view name) override;
    FileHandle createFileBeside(std::string_view name, std::string_view bytes) override;
    void closeFileBeside(FileHandle file) override;
    bool moveFileBeside(std::string_view from, std::string_view to) override;
    bool removeFileBeside(std::string_view name) override;
    bool fileInUse(std::string_view name) override;
    std::vector<std::string> filesBeside(std::string_view prefix) override;
    unsigned long processId() override;

    LocalTime localTime() override;

    std::unique_ptr<AccessToken> openProcessToken(unsigned long access) override;
    PrivilegeId lookupPrivilegeValue(std::string_view name) override;
    bool exitWindows(unsigned flags) override;

    // Through the wide registry functions, names converted from GBK.
    RegistryKey openRegistryKey(RegistryRoot root, std::string_view path, std::uint32_t access) override;
    RegistryKey createRegistryKey(RegistryRoot root, std::string_view path) override;
    bool registryValuePresent(RegistryKey key, std::string_view name) override;
    bool setRegistryText(RegistryKey key, std::string_view name, std::string_view text) override;
    bool removeRegistryValue(RegistryKey key, std::string_view name) override;
    bool removeRegistryKey(RegistryRoot root, std::string_view path) override;
    void closeRegistryKey(RegistryKey key) override;

    std::optional<std::string> executableFolder() override;
    std::optional<std::string> executableName() override;

private:
    std::wstring pathOf(std::string_view name) const;

    std::wstring directory_;
    std::wstring executableName_;
};

} // namespace tavmoor::services
