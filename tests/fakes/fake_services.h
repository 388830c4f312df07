// A test double of the system services: files live in a map, the registry
// in a test registry, local time is a test clock, and every power or
// privilege call is recorded, in order, as a readable line in `powerCalls`, e.g.
//   "openProcessToken 0x28", "lookupPrivilegeValue SeShutdownPrivilege",
//   "adjustPrivilege 19:0 attributes=2", "closeToken", "exitWindows 12".
#pragma once

#include "fakes/fake_registry.h"
#include "services/services.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavmoor::fakes {

// Thrown by the double's file calls at its crash step: the process is gone.
struct Crash {};

// `time` moved on by `seconds` (negative moves back), across days, months
// and years.
services::LocalTime later(const services::LocalTime& time, int seconds);

class FakeServices : public services::Services {
public:
    services::FileRead readFileBeside(std::string_view name) override;
    services::FileHandle createFileBeside(std::string_view name, std::string_view bytes) override;
    void closeFileBeside(services::FileHandle file) override;
    bool moveFileBeside(std::string_view from, std::string_view to) override;
    bool removeFileBeside(std::string_view name) override;
    bool fileInUse(std::string_view name) override;
    std::vector<std::string> filesBeside(std::string_view prefix) override;
    unsigned long processId() override;

    services::LocalTime localTime() override;

    std::unique_ptr<services::AccessToken> openProcessToken(unsigned long access) override;
    services::PrivilegeId lookupPrivilegeValue(std::string_view name) override;
    bool exitWindows(unsigned flags) override;

    services::RegistryKey openRegistryKey(services::RegistryRoot root, std::string_view path,
                                          std::uint32_t access) override;
    services::RegistryKey createRegistryKey(services::RegistryRoot root, std::string_view path) override;
    bool registryValuePresent(services::RegistryKey key, std::string_view name) override;
    bool setRegistryText(services::RegistryKey key, std::string_view name, std::string_view text) override;
    bool removeRegistryValue(services::RegistryKey key, std::string_view name) override;
    bool removeRegistryKey(services::RegistryRoot root, std::string_view path) override;
    void closeRegistryKey(services::RegistryKey key) override;
    std::optional<std::string> executableFolder() override;
    std::optional<std::string> executableName() override;

    // The folder beside the executable, by name.
    std::map<std::string, std::string, std::less<>> files;
    // Every create and move refused.
    bool failWrites = false;
    // Files that cannot be created or moved onto, the others going through.
    std::set<std::string, std::less<>> refusedWrites;
    // Files that are there but cannot be read (access denied, locked).
    std::set<std::string, std::less<>> refusedReads;
    // Files some other process holds open (shared for a rename or a delete,
    // as the program's own save holds its files).
    std::set<std::string, std::less<>> heldElsewhere;
    // Files this process holds open (createFileBeside), by handle.
    std::map<services::FileHandle, std::string> held;
    unsigned long pid = 4242;

    // A crash: the file calls after the first `stepsBeforeCrash` throw
    // Crash (none when negative). A crash in the middle of a create leaves
    // the file with the first half of its bytes. Every file call is a step;
    // closing a held file is not (it changes nothing on disk).
    int stepsBeforeCrash = -1;
    int steps = 0; // file calls made so far

    // The test clock: a read gives `now`, then moves it on by `secondsPerRead`.
    services::LocalTime now{2026, 12, 12, 12, 0, 0};
    int secondsPerRead = 0;
    int timeReads = 0;

    // Power and privileges.
    std::vector<std::string> powerCalls;
    // The test clock's time at each exitWindows.
    std::vector<services::LocalTime> exitTimes;
    bool tokenOpens = true;
    services::PrivilegeId shutdownPrivilege{19, 0};
    unsigned long adjustLastError = 0;
    bool requestsAccepted = true;

    FakeRegistry registry;
    std::optional<std::string> exeFolder = std::string{"D:\\Tools"};
    std::optional<std::string> exeName = std::string{"x.exe"};

private:
    void step();
};

} // namespace tavmoor::fakes
