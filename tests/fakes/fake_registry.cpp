/*
 * Keeps a registry in memory: keys live in a map from (root, path) to their named values, and
 * handles are plain numbers handed out and resolved through open_. Every operation appends one
 * text line to calls, with " failed" added when it did not succeed, and the same line goes to
 * alsoTo with a "registry " prefix when that is set. Roots listed in refusingWrites fail create,
 * writable opens, sets and deletions, both when a handle is opened and again when it is used.
 * Tests seed keys and values with addKey and addValue, and then check both the stored state and
 * the call log.
 */
#include "fakes/fake_registry.h"

#include <cstdio>

namespace tavmoor::fakes {
namespace {

std::string rootName(services::RegistryRoot root) {
    switch (root) {
    case services::RegistryRoot::currentUser: return "HKCU";
    case services::RegistryRoot::localMachine: return "HKLM";
    }
    return "?";
}

// Access masks are logged in lowercase hex, so 26 becomes 0x1a.
std::string hex(std::uint32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(number));
    return text;
}

// Parts are joined with single spaces and none are skipped, so an empty path still adds its space,
// as in "open HKCU  0x1".
std::string join(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (const auto part : parts) {
        line += line.empty() ? "" : " ";
        line += part;
    }
    return line;
}

} // namespace

void FakeRegistry::addKey(Root root, std::string_view path) {
    // Every parent exists too, as in the real registry.
    std::string_view rest = path;
    // For "A\B\C" the loop adds "A" and "A\B", then the full path is added below. operator[]
    // creates an empty key only when it is missing, so existing values stay.
    for (std::size_t slash = rest.find('\\'); slash != std::string_view::npos; slash = rest.find('\\', slash + 1)) {
        keys_[{root, std::string{rest.substr(0, slash)}}];
    }
    keys_[{root, std::string{path}}];
}

void FakeRegistry::addValue(Root root, std::string_view path, std::string_view name, Value value) {
    addKey(root, path);
    keys_[{root, std::string{path}}].insert_or_assign(std::string{name}, std::move(value));
}

bool FakeRegistry::hasKey(Root root, std::string_view path) const {
    // An empty path stands for the root itself, which always exists.
    return path.empty() || keys_.contains({root, std::string{path}});
}

std::optional<FakeRegistry::Value> FakeRegistry::value(Root root, std::string_view path, std::string_view name) const {
    const auto key = keys_.find({root, std::string{path}});
    if (key == keys_.end()) {
        return std::nullopt;
    }
    const auto found = key->second.find(name);
    return found == key->second.end() ? std::nullopt : std::optional<Value>{found->second};
}

services::RegistryKey FakeRegistry::open(Root root, std::string_view path, std::uint32_t access) {
    // Only bits that are in kKeyWrite but not in kKeyRead make the handle writable, so shared bits
    // alone do not.
    const bool writable = (access & services::kKeyWrite & ~services::kKeyRead) != 0;
    const bool ok = hasKey(root, path) && !(writable && refusingWrites.contains(root));
    record(join({"open", rootName(root), path, hex(access)}), ok);
    return ok ? hand({root, std::string{path}}, writable) : 0;
}

services::RegistryKey FakeRegistry::create(Root root, std::string_view path) {
    // Creating succeeds whether or not the key already exists, unless the root refuses writes.
    const bool ok = !refusingWrites.contains(root);
    record(join({"create", rootName(root), path}), ok);
    if (!ok) {
        return 0;
    }
    addKey(root, path);
    return hand({root, std::string{path}}, true);
}

bool FakeRegistry::query(services::RegistryKey key, std::string_view name) {
    const Handle* opened = handle(key);
    const bool ok = opened != nullptr && value(opened->key.first, opened->key.second, name).has_value();
    record(join({"query", opened ? opened->key.second : "?", name}), ok);
    return ok;
}

bool FakeRegistry::setText(services::RegistryKey key, std::string_view name, std::string_view text) {
    const Handle* opened = handle(key);
    std::string bytes{text};
    // The stored bytes end in a zero, and the log shows that count: setting "on" logs a size of 3.
    bytes += '\0';
    // Needs a handle opened for writing on a root that accepts writes; the value does not have to
    // exist yet.
    const bool ok = writableHandle(key);
    record(join({"set", opened ? opened->key.second : "?", name, text, std::to_string(bytes.size())}), ok);
    if (ok) {
        keys_[opened->key].insert_or_assign(std::string{name}, Value{kString, bytes});
    }
    return ok;
}

bool FakeRegistry::removeValue(services::RegistryKey key, std::string_view name) {
    const Handle* opened = handle(key);
    const bool ok = writableHandle(key) && value(opened->key.first, opened->key.second, name).has_value();
    record(join({"deleteValue", opened ? opened->key.second : "?", name}), ok);
    if (ok) {
        keys_[opened->key].erase(std::string{name});
    }
    return ok;
}

bool FakeRegistry::removeKey(Root root, std::string_view path) {
    // Fails for an empty path, for a refusing root, and for a missing key. The trailing backslash
    // in the prefix keeps "A\BC" from counting as a subkey of "A\B".
    bool ok = !path.empty() && !refusingWrites.contains(root) && hasKey(root, path);
    const std::string prefix = std::string{path} + '\\';
    for (const auto& [name, values] : keys_) {
        if (ok && name.first == root && name.second.starts_with(prefix)) {
            ok = false; // a key with subkeys is not deleted
        }
    }
    record(join({"deleteKey", rootName(root), path}), ok);
    if (ok) {
        // The key's values go with it, but handles already open on it stay in open_.
        keys_.erase({root, std::string{path}});
    }
    return ok;
}

void FakeRegistry::close(services::RegistryKey key) {
    const Handle* opened = handle(key);
    record(join({"close", opened ? opened->key.second : "?"}), opened != nullptr);
    // Erasing an unknown id does nothing, and that close is logged as failed.
    open_.erase(key);
}

services::RegistryKey FakeRegistry::hand(KeyName key, bool writable) {
    // next_ only ever grows, so an id is never handed out twice.
    const services::RegistryKey id = next_++;
    open_.emplace(id, Handle{std::move(key), writable});
    return id;
}

const FakeRegistry::Handle* FakeRegistry::handle(services::RegistryKey key) const {
    const auto found = open_.find(key);
    return found == open_.end() ? nullptr : &found->second;
}

bool FakeRegistry::writableHandle(services::RegistryKey key) const {
    const Handle* opened = handle(key);
    // refusingWrites is checked again at use, so a root that starts refusing after the open still
    // fails the write.
    return opened != nullptr && opened->writable && !refusingWrites.contains(opened->key.first);
}

void FakeRegistry::record(std::string line, bool succeeded) {
    if (!succeeded) {
        line += " failed";
    }
    if (alsoTo != nullptr) {
        alsoTo->push_back("registry " + line);
    }
    calls.push_back(std::move(line));
}

} // namespace tavmoor::fakes
