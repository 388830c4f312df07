// The registry operations: the path split and the calls
// each operation makes, against the test registry.
#include "system/registry.h"

#include "fakes/fake_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavmoor::system {
namespace {

using fakes::FakeRegistry;
using testing::ElementsAre;
using testing::ElementsAreArray;

// One path and the key and value name it must split into.
struct SplitCase {
    std::string path;
    std::string key;
    std::string value;
};

TEST(RegistryPath, SplitsAtTheLastBackslashOutsideDoubleByteCharacters) {
    // The split is at the last backslash that is a real separator. A lead byte such as 0x81 takes
    // the next byte as its trail, so in \x81\x5c the backslash byte belongs to the character. In
    // Run\x81\Tavmoor the lead takes the real backslash, which leaves no separator: the key is
    // empty and the whole path becomes the value.
    const std::vector<SplitCase> cases{
        {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\Tavmoor",
         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Tavmoor"},
        {"Tavmoor", "", "Tavmoor"},
        {"", "", ""},
        {"\\Tavmoor", "", "Tavmoor"},
        {"Run\\", "Run", ""},
        // 乗 is 81 5C and 俓 is 82 5C: their trail byte is a backslash's.
        {"Run\\\x81\x5c", "Run", "\x81\x5c"},
        {"\x81\x5c\x82\x5c", "", "\x81\x5c\x82\x5c"},
        {"\x81\x5c\\Tavmoor", "\x81\x5c", "Tavmoor"},
        {"Run\\\xd0\xc2\x81\x5c\\\xb1\xed", "Run\\\xd0\xc2\x81\x5c", "\xb1\xed"},
        // A lead byte takes the next byte along, whatever it is.
        {"Run\x81\\Tavmoor", "", "Run\x81\\Tavmoor"},
        // A lead byte as the last byte ends the scan.
        {"Run\\Tavmoor\x81", "Run", "Tavmoor\x81"},
        {"Run\\\x81", "Run", "\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const RegistryPath split = splitRegistryPath(c.path);
        EXPECT_EQ(split.key, c.key);
        EXPECT_EQ(split.value, c.value);
    }
}

// The Run key that the HKLM cases use, and the full path whose last part, Tavmoor, is split off as
// the value name.
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kValuePath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\Tavmoor";
constexpr auto kMachine = services::RegistryRoot::localMachine;

// Makes the first piece a std::string, so expected lines can be built with + from literals and the
// const char* constants.
std::string line(const std::string& text) { return text; }

class RegistryOperations : public testing::Test {
protected:
    // Checked after every test, failed opens and creates included: each key an operation opened
    // must have been closed by it.
    void TearDown() override { EXPECT_EQ(registry().openKeys(), 0u) << "every opened key is closed"; }

    FakeRegistry& registry() { return services.registry; }
    fakes::FakeServices services;
};

// Existence.

TEST_F(RegistryOperations, ExistsOpensForReadingAndQueriesWithoutData) {
    registry().addValue(kMachine, kRun, "Tavmoor", {FakeRegistry::kString, std::string{"x\0", 2}});
    // Existence opens the key for reading, shown as 0x20019 in the log where writes show 0x20006,
    // queries the name, and then closes the key.
    EXPECT_TRUE(registryValueExists(services, services::RegistryRoot::localMachine, kValuePath));
    EXPECT_THAT(registry().calls, ElementsAre(line("open HKLM ") + kRun + " 0x20019",
                                              line("query ") + kRun + " Tavmoor", line("close ") + kRun));
}

TEST_F(RegistryOperations, AValueOfAnyTypeExists) {
    registry().addValue(kMachine, kRun, "Tavmoor", {FakeRegistry::kNumber, std::string(4, '\0')});
    EXPECT_TRUE(registryValueExists(services, services::RegistryRoot::localMachine, kValuePath));
}

// A key at the full path is not a value, so the query fails, yet the opened key is still closed.
// Under HKCU the open itself fails, and no close line follows.
TEST_F(RegistryOperations, NoValueOrNoKeyDoesNotExist) {
    registry().addKey(kMachine, kValuePath); // a subkey named Tavmoor is not a value
    EXPECT_FALSE(registryValueExists(services, services::RegistryRoot::localMachine, kValuePath));
    EXPECT_FALSE(registryValueExists(services, services::RegistryRoot::currentUser, kValuePath));
    EXPECT_THAT(registry().calls,
                ElementsAre(line("open HKLM ") + kRun + " 0x20019", line("query ") + kRun + " Tavmoor failed",
                            line("close ") + kRun, line("open HKCU ") + kRun + " 0x20019 failed"));
}

// Writing.

TEST_F(RegistryOperations, WriteStoresAStringWithItsTerminatingZero) {
    // Only Run exists here. The set line ends with the byte count: 14 characters plus the
    // terminating zero make 15, and the stored value keeps that zero.
    registry().addKey(kMachine, kRun);
    EXPECT_TRUE(writeRegistryValue(services, services::RegistryRoot::localMachine, kValuePath, "D:\\Tools\\x.exe"));
    EXPECT_THAT(registry().calls,
                ElementsAre(line("open HKLM ") + kRun + " 0x20006",
                            line("set ") + kRun + " Tavmoor D:\\Tools\\x.exe 15", line("close ") + kRun));
    EXPECT_EQ(registry().value(kMachine, kRun, "Tavmoor"),
              (FakeRegistry::Value{FakeRegistry::kString, std::string{"D:\\Tools\\x.exe\0", 15}}));
}

// A number value under the name is replaced by a string value. C:\\x.exe is 9 characters, stored
// as 10 bytes.
TEST_F(RegistryOperations, WriteOverwritesAValueOfAnotherType) {
    registry().addValue(kMachine, kRun, "Tavmoor", {FakeRegistry::kNumber, std::string(4, '\0')});
    EXPECT_TRUE(writeRegistryValue(services, services::RegistryRoot::localMachine, kValuePath, "C:\\\\x.exe"));
    EXPECT_EQ(registry().value(kMachine, kRun, "Tavmoor"),
              (FakeRegistry::Value{FakeRegistry::kString, std::string{"C:\\\\x.exe\0", 10}}));
}

// Nothing exists under HKCU, so the write open fails and the key is created, with Software made
// along with it. The set stores 6 bytes: value and its zero. The created key is the one that gets
// closed.
TEST_F(RegistryOperations, WriteCreatesAMissingKey) {
    EXPECT_TRUE(
        writeRegistryValue(services, services::RegistryRoot::currentUser, "Software\\Tavmoor tests\\name", "value"));
    EXPECT_THAT(registry().calls,
                ElementsAre("open HKCU Software\\Tavmoor tests 0x20006 failed", "create HKCU Software\\Tavmoor tests",
                            "set Software\\Tavmoor tests name value 6", "close Software\\Tavmoor tests"));
    EXPECT_TRUE(registry().hasKey(services::RegistryRoot::currentUser, "Software"));
    EXPECT_TRUE(registry().value(services::RegistryRoot::currentUser, "Software\\Tavmoor tests", "name"));
}

// A root that refuses writes fails both the open and the create. Nothing is set, and since no key
// is held, nothing is closed.
TEST_F(RegistryOperations, WriteWithoutRightsStoresNothing) {
    registry().addKey(kMachine, kRun);
    registry().refusingWrites.insert(kMachine);
    EXPECT_FALSE(writeRegistryValue(services, services::RegistryRoot::localMachine, kValuePath, "D:\\Tools\\x.exe"));
    EXPECT_THAT(registry().calls,
                ElementsAre(line("open HKLM ") + kRun + " 0x20006 failed", line("create HKLM ") + kRun + " failed"));
    EXPECT_FALSE(registry().value(kMachine, kRun, "Tavmoor"));
}

// With no backslash the key part is empty, so the value lands directly under the root's own empty
// key path.
TEST_F(RegistryOperations, WriteWithoutABackslashUsesTheRootItself) {
    EXPECT_TRUE(writeRegistryValue(services, services::RegistryRoot::currentUser, "Tavmoor", "x"));
    EXPECT_TRUE(registry().value(services::RegistryRoot::currentUser, "", "Tavmoor"));
}

// Deleting.

TEST_F(RegistryOperations, DeleteRemovesTheValue) {
    // Two values share the key, so the checks below show that only the named one goes.
    registry().addValue(kMachine, kRun, "Tavmoor", {});
    registry().addValue(kMachine, kRun, "Other", {});
    EXPECT_TRUE(deleteRegistryValue(services, services::RegistryRoot::localMachine, kValuePath));
    EXPECT_THAT(registry().calls, ElementsAre(line("open HKLM ") + kRun + " 0x20006",
                                              line("deleteValue ") + kRun + " Tavmoor", line("close ") + kRun));
    EXPECT_FALSE(registry().value(kMachine, kRun, "Tavmoor"));
    EXPECT_TRUE(registry().value(kMachine, kRun, "Other"));
}

// Unlike the value operations, deleting a key does not split the path. One deleteKey call names
// the whole path, opens nothing, and leaves the parent Run in place.
TEST_F(RegistryOperations, DeleteKeyRemovesTheKeyNamedByTheWholePath) {
    registry().addKey(kMachine, kValuePath);
    EXPECT_TRUE(deleteRegistryKey(services, services::RegistryRoot::localMachine, kValuePath));
    EXPECT_THAT(registry().calls, ElementsAre(line("deleteKey HKLM ") + kValuePath));
    EXPECT_FALSE(registry().hasKey(kMachine, kValuePath));
    EXPECT_TRUE(registry().hasKey(kMachine, kRun));
}

// A failing setup: the registry's starting contents and the log each delete must leave. setUp is a
// plain function pointer, so the lambdas below capture nothing.
struct FailedDeleteCase {
    const char* what;
    void (*setUp)(FakeRegistry&);
    std::vector<std::string> valueCalls;
    std::vector<std::string> keyCalls;
};

// Under no rights, the value and key both exist, but the write open fails before anything else is
// tried. In the last case Tavmoor is a key with a subkey: there is no value to delete, and the key
// is not deleted while inner lies under it.
TEST_F(RegistryOperations, ADeleteWithNothingToDeleteFails) {
    const std::vector<FailedDeleteCase> cases{
        {"no value",
         [](FakeRegistry& r) { r.addKey(kMachine, kRun); },
         {line("open HKLM ") + kRun + " 0x20006", line("deleteValue ") + kRun + " Tavmoor failed",
          line("close ") + kRun},
         {line("deleteKey HKLM ") + kValuePath + " failed"}},
        {"no key",
         [](FakeRegistry&) {},
         {line("open HKLM ") + kRun + " 0x20006 failed"},
         {line("deleteKey HKLM ") + kValuePath + " failed"}},
        {"no rights",
         [](FakeRegistry& r) {
             r.addValue(kMachine, kRun, "Tavmoor", {});
             r.addKey(kMachine, kValuePath);
             r.refusingWrites.insert(kMachine);
         },
         {line("open HKLM ") + kRun + " 0x20006 failed"},
         {line("deleteKey HKLM ") + kValuePath + " failed"}},
        {"a subkey with subkeys of its own",
         [](FakeRegistry& r) { r.addKey(kMachine, line(kValuePath) + "\\inner"); },
         {line("open HKLM ") + kRun + " 0x20006", line("deleteValue ") + kRun + " Tavmoor failed",
          line("close ") + kRun},
         {line("deleteKey HKLM ") + kValuePath + " failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh services per case keep one setup from leaking into the next. The fixture's
        // TearDown looks only at its own registry, so open keys are checked here as well.
        fakes::FakeServices fresh;
        c.setUp(fresh.registry);
        EXPECT_FALSE(deleteRegistryValue(fresh, services::RegistryRoot::localMachine, kValuePath));
        EXPECT_THAT(fresh.registry.calls, ElementsAreArray(c.valueCalls));
        fresh.registry.calls.clear();
        EXPECT_FALSE(deleteRegistryKey(fresh, services::RegistryRoot::localMachine, kValuePath));
        EXPECT_THAT(fresh.registry.calls, ElementsAreArray(c.keyCalls));
        EXPECT_EQ(fresh.registry.openKeys(), 0u);
    }
}

// An empty path splits into an empty key and an empty name. The value delete opens the root, fails
// on the empty name and closes; the double spaces in the log show the empty parts. The key delete
// records no call at all.
TEST_F(RegistryOperations, AnEmptyPathNeverDeletesAKey) {
    EXPECT_FALSE(deleteRegistryValue(services, services::RegistryRoot::currentUser, ""));
    EXPECT_FALSE(deleteRegistryKey(services, services::RegistryRoot::currentUser, ""));
    EXPECT_THAT(registry().calls, ElementsAre("open HKCU  0x20006", "deleteValue   failed", "close "));
}

} // namespace
} // namespace tavmoor::system
