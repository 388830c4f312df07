// A test registry: keys by root and path, values with a type and bytes,
// roots that refuse every write (as HKEY_LOCAL_MACHINE does to a standard
// user), and every primitive call recorded as a readable line, in order:
//   "open HKLM SOFTWARE\...\Run 0x20019", "create HKCU SOFTWARE\...\Run",
//   "query SOFTWARE\...\Run Tavmoor", "set SOFTWARE\...\Run Tavmoor D:\x.exe 9",
//   "deleteValue SOFTWARE\...\Run Tavmoor", "deleteKey HKLM SOFTWARE\...\Tavmoor",
//   "close SOFTWARE\...\Run"; a primitive that fails ends its line with " failed".
// Paths compare exactly (the real registry ignores case).
#pragma once

#include "services/services.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavmoor::fakes {

class FakeRegistry {
public:
    using Root = services::RegistryRoot;
    static constexpr unsigned kString = 1; // REG_SZ
    static constexpr unsigned kNumber = 4; // REG_DWORD

    struct Value {
        unsigned type = kString;
        std::string bytes; // a string value's bytes end with its terminating zero
        friend bool operator==(const Value&, const Value&) = default;
    };

    // Set-up and inspection.
    void addKey(Root root, std::string_view path);
    void addValue(Root root, std::string_view path, std::string_view name, Value value);
    bool hasKey(Root root, std::string_view path) const;
    std::optional<Value> value(Root root, std::string_view path, std::string_view name) const;
    std::size_t openKeys() const { return open_.size(); }

    std::set<Root> refusingWrites;
    std::vector<std::string> calls;
    // When set, every line is also appended here as "registry <line>", so a
    // test can see registry calls among the toolkit's.
    std::vector<std::string>* alsoTo = nullptr;

    // The primitives behind services::Services.
    services::RegistryKey open(Root root, std::string_view path, std::uint32_t access);
    services::RegistryKey create(Root root, std::string_view path);
    bool query(services::RegistryKey key, std::string_view name);
    bool setText(services::RegistryKey key, std::string_view name, std::string_view text);
    bool removeValue(services::RegistryKey key, std::string_view name);
    bool removeKey(Root root, std::string_view path);
    void close(services::RegistryKey key);

private:
    using KeyName = std::pair<Root, std::string>;
    struct Handle {
        KeyName key;
        bool writable = false;
    };

    services::RegistryKey hand(KeyName key, bool writable);
    const Handle* handle(services::RegistryKey key) const;
    bool writableHandle(services::RegistryKey key) const;
    void record(std::string line, bool succeeded);

    std::map<KeyName, std::map<std::string, Value, std::less<>>> keys_;
    std::map<services::RegistryKey, Handle> open_;
    services::RegistryKey next_ = 1;
};

} // namespace tavmoor::fakes
