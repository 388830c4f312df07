#include "fakes/fake_services.h"

#include <chrono>
#include <cstdio>

namespace tavmoor::fakes {
namespace {

std::string hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

class FakeToken final : public services::AccessToken {
public:
    FakeToken(std::vector<std::string>& calls, unsigned long lastError) : calls_(calls), lastError_(lastError) {}
    ~FakeToken() override { calls_.push_back("closeToken"); }

    unsigned long adjustPrivilege(services::PrivilegeId privilege, unsigned long attributes) override {
        calls_.push_back("adjustPrivilege " + std::to_string(privilege.lowPart) + ":" +
                         std::to_string(privilege.highPart) + " attributes=" + std::to_string(attributes));
        return lastError_;
    }

private:
    std::vector<std::string>& calls_;
    unsigned long lastError_;
};

} // namespace

services::LocalTime later(const services::LocalTime& time, int seconds) {
    using namespace std::chrono;
    const sys_days date = year{time.year} / month{static_cast<unsigned>(time.month)} /
                          day{static_cast<unsigned>(time.day)};
    const sys_seconds moment = date + hours{time.hour} + minutes{time.minute} + std::chrono::seconds{time.second} +
                               std::chrono::seconds{seconds};
    const sys_days newDate = floor<days>(moment);
    const year_month_day ymd{newDate};
    const hh_mm_ss clock{moment - newDate};
    return services::LocalTime{static_cast<int>(ymd.year()),
                               static_cast<int>(static_cast<unsigned>(ymd.month())),
                               static_cast<int>(static_cast<unsigned>(ymd.day())),
                               static_cast<int>(clock.hours().count()),
                               static_cast<int>(clock.minutes().count()),
                               static_cast<int>(clock.seconds().count())};
}

std::string FakeServices::readFileBeside(std::string_view name) {
    const auto found = files.find(name);
    return found == files.end() ? std::string{} : found->second;
}

bool FakeServices::replaceFileBeside(std::string_view name, std::string_view bytes) {
    if (failWrites || refusedWrites.contains(name)) {
        return false;
    }
    files.insert_or_assign(std::string{name}, std::string{bytes});
    return true;
}

services::LocalTime FakeServices::localTime() {
    ++timeReads;
    const services::LocalTime read = now;
    now = later(now, secondsPerRead);
    return read;
}

std::unique_ptr<services::AccessToken> FakeServices::openProcessToken(unsigned long access) {
    powerCalls.push_back("openProcessToken " + hex(access));
    if (!tokenOpens) {
        return nullptr;
    }
    return std::make_unique<FakeToken>(powerCalls, adjustLastError);
}

services::PrivilegeId FakeServices::lookupPrivilegeValue(std::string_view name) {
    powerCalls.push_back("lookupPrivilegeValue " + std::string{name});
    return shutdownPrivilege;
}

bool FakeServices::exitWindows(unsigned flags) {
    powerCalls.push_back("exitWindows " + std::to_string(flags));
    exitTimes.push_back(now);
    return requestsAccepted;
}

services::RegistryKey FakeServices::openRegistryKey(services::RegistryRoot root, std::string_view path,
                                                    std::uint32_t access) {
    return registry.open(root, path, access);
}

services::RegistryKey FakeServices::createRegistryKey(services::RegistryRoot root, std::string_view path) {
    return registry.create(root, path);
}

bool FakeServices::registryValuePresent(services::RegistryKey key, std::string_view name) {
    return registry.query(key, name);
}

bool FakeServices::setRegistryText(services::RegistryKey key, std::string_view name, std::string_view text) {
    return registry.setText(key, name, text);
}

bool FakeServices::removeRegistryValue(services::RegistryKey key, std::string_view name) {
    return registry.removeValue(key, name);
}

bool FakeServices::removeRegistryKey(services::RegistryRoot root, std::string_view path) {
    return registry.removeKey(root, path);
}

void FakeServices::closeRegistryKey(services::RegistryKey key) { registry.close(key); }

std::optional<std::string> FakeServices::executableFolder() { return exeFolder; }

std::optional<std::string> FakeServices::executableName() { return exeName; }

} // namespace tavmoor::fakes
