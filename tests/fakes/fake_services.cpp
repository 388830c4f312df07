/*
 * Implements the system-services double. Every file call except closing a handle goes through
 * step(), which counts it and throws Crash once the crash step is reached. Registry calls are
 * forwarded unchanged to the FakeRegistry, and power and privilege calls append their lines to
 * powerCalls. Handles from createFileBeside stay in `held` until closed, and fileInUse and
 * moveFileBeside look at that map. Each local-time read hands out `now` and moves it on with
 * later(); a test sets the public fields first and inspects them after the code under test has
 * run.
 */
#include "fakes/fake_services.h"

#include <chrono>
#include <cstdio>

namespace tavmoor::fakes {
namespace {

// Lowercase hex with a "0x" prefix, e.g. 40 gives "0x28" as in "openProcessToken 0x28".
std::string hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

// Writes into the vector the double hands it (powerCalls), so that vector must outlive the token.
// The destructor records "closeToken", so dropping the pointer from openProcessToken shows up in
// order among the other power lines.
class FakeToken final : public services::AccessToken {
public:
    FakeToken(std::vector<std::string>& calls, unsigned long lastError) : calls_(calls), lastError_(lastError) {}
    ~FakeToken() override { calls_.push_back("closeToken"); }

    // The identifier {19, 0} with attributes 2 records "adjustPrivilege 19:0 attributes=2".
    // Whatever the arguments, it returns the last error given at construction.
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

// Goes through std::chrono calendar types, so month lengths and leap years come from the library.
// Example: 2026-12-31 23:59:50 plus 15 is date + 86405 s; the floor below lands on 2027-01-01, and
// the rest is 00:00:05.
services::LocalTime later(const services::LocalTime& time, int seconds) {
    using namespace std::chrono;
    const sys_days date = year{time.year} / month{static_cast<unsigned>(time.month)} /
                          day{static_cast<unsigned>(time.day)};
    const sys_seconds moment = date + hours{time.hour} + minutes{time.minute} + std::chrono::seconds{time.second} +
                               std::chrono::seconds{seconds};
    // floor, not a truncating cast, so a negative result lands on the previous day: 2026-01-01
    // 00:00:00 minus 1 floors to 2025-12-31 with 23:59:59 left.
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

// A file call: counted, and the crash when its step comes.
void FakeServices::step() {
    // With stepsBeforeCrash 2, calls one and two pass and count steps up to 2. The third sees 2 >=
    // 2 and throws without counting, so every later file call throws as well.
    if (stepsBeforeCrash >= 0 && steps >= stepsBeforeCrash) {
        throw Crash{};
    }
    ++steps;
}

services::FileRead FakeServices::readFileBeside(std::string_view name) {
    step();
    if (refusedReads.contains(name)) {
        return {services::FileState::refused, {}};
    }
    const auto found = files.find(name);
    if (found == files.end()) {
        return {services::FileState::missing, {}};
    }
    return {services::FileState::found, found->second};
}

services::FileHandle FakeServices::createFileBeside(std::string_view name, std::string_view bytes) {
    // Checked before step() so that, at the crash step, half the bytes are written before Crash
    // leaves: a 10-byte create leaves the first 5.
    if (stepsBeforeCrash >= 0 && steps >= stepsBeforeCrash) {
        files.insert_or_assign(std::string{name}, std::string{bytes.substr(0, bytes.size() / 2)});
    }
    step();
    // A refused create returns handle 0, writes nothing and holds nothing.
    if (failWrites || refusedWrites.contains(name)) {
        return 0;
    }
    files.insert_or_assign(std::string{name}, std::string{bytes});
    // One past the largest held handle, starting at 1, so no two held handles share a number;
    // closing the largest lets its number come back.
    const services::FileHandle handle = held.empty() ? 1 : held.rbegin()->first + 1;
    held.emplace(handle, std::string{name});
    return handle;
}

void FakeServices::closeFileBeside(services::FileHandle file) { held.erase(file); }

bool FakeServices::moveFileBeside(std::string_view from, std::string_view to) {
    step();
    const auto found = files.find(from);
    // A missing source also fails the move. An existing file at `to` is overwritten.
    if (failWrites || refusedWrites.contains(to) || found == files.end()) {
        return false;
    }
    std::string bytes = std::move(found->second);
    files.erase(found);
    files.insert_or_assign(std::string{to}, std::move(bytes));
    // Open handles follow the file to its new name, so fileInUse still finds them there.
    for (auto& [handle, name] : held) {
        if (name == from) {
            name = std::string{to};
        }
    }
    return true;
}

// Removing a missing file still succeeds, and neither failWrites nor a held handle stops a
// removal.
bool FakeServices::removeFileBeside(std::string_view name) {
    step();
    const auto found = files.find(name);
    if (found != files.end()) {
        files.erase(found);
    }
    return true;
}

bool FakeServices::fileInUse(std::string_view name) {
    step();
    if (heldElsewhere.contains(name)) {
        return true;
    }
    for (const auto& [handle, heldName] : held) {
        if (heldName == name) {
            return true;
        }
    }
    return false;
}

// The map is sorted, so the names come back in lexicographic order; an empty prefix lists every
// file.
std::vector<std::string> FakeServices::filesBeside(std::string_view prefix) {
    step();
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        if (name.starts_with(prefix)) {
            names.push_back(name);
        }
    }
    return names;
}

unsigned long FakeServices::processId() { return pid; }

// Not a step. The value returned is the time before the move on, and secondsPerRead 0 keeps the
// clock still.
services::LocalTime FakeServices::localTime() {
    ++timeReads;
    const services::LocalTime read = now;
    now = later(now, secondsPerRead);
    return read;
}

std::unique_ptr<services::AccessToken> FakeServices::openProcessToken(unsigned long access) {
    // Recorded even when the open then fails. In that case no "closeToken" line follows, since no
    // token exists.
    powerCalls.push_back("openProcessToken " + hex(access));
    if (!tokenOpens) {
        return nullptr;
    }
    return std::make_unique<FakeToken>(powerCalls, adjustLastError);
}

services::PrivilegeId FakeServices::lookupPrivilegeValue(std::string_view name) {
    powerCalls.push_back("lookupPrivilegeValue " + std::string{name});
    // The configured identifier is returned whatever name is asked for.
    return shutdownPrivilege;
}

bool FakeServices::exitWindows(unsigned flags) {
    powerCalls.push_back("exitWindows " + std::to_string(flags));
    // Stamped with the clock as it stands; exitWindows does not move it on.
    exitTimes.push_back(now);
    return requestsAccepted;
}

// The registry calls are recorded in registry.calls, not in powerCalls.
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

// An empty optional lets a test make the folder or name unavailable.
std::optional<std::string> FakeServices::executableFolder() { return exeFolder; }

std::optional<std::string> FakeServices::executableName() { return exeName; }

} // namespace tavmoor::fakes
