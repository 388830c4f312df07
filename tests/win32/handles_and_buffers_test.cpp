// The base the toolkit and the services stand on: handle owners and the
// grow-the-buffer loop.
#include "base/win32/grown_buffer.h"
#include "base/win32/unique.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tavmoor::base {
namespace {

// An API that answers the size it needs (with its terminating zero) when the
// buffer is too small, as GetFinalPathNameByHandleW does.
struct NeedsSize {
    std::wstring text;
    std::vector<DWORD> capacities;
    DWORD operator()(wchar_t* buffer, DWORD capacity) {
        capacities.push_back(capacity);
        if (text.size() >= capacity) {
            return static_cast<DWORD>(text.size() + 1);
        }
        text.copy(buffer, text.size());
        return static_cast<DWORD>(text.size());
    }
};

// An API that cuts the text short and answers the capacity, as
// GetModuleFileNameW does.
struct CutsShort {
    std::wstring text;
    std::vector<DWORD> capacities;
    DWORD operator()(wchar_t* buffer, DWORD capacity) {
        capacities.push_back(capacity);
        const std::size_t copied = text.copy(buffer, capacity);
        return static_cast<DWORD>(copied);
    }
};

TEST(GrownString, GrowsToTheSizeAskedFor) {
    NeedsSize api{std::wstring(600, L'a')};
    EXPECT_EQ(grownString(std::ref(api)), api.text);
    EXPECT_EQ(api.capacities, (std::vector<DWORD>{MAX_PATH, 601}));
}

TEST(GrownString, DoublesWhenTheTextWasCutShort) {
    CutsShort api{std::wstring(1000, L'b')};
    EXPECT_EQ(grownString(std::ref(api)), api.text);
    EXPECT_EQ(api.capacities, (std::vector<DWORD>{MAX_PATH, 2 * MAX_PATH, 4 * MAX_PATH}));
}

TEST(GrownString, FitsAtOnceOrFails) {
    NeedsSize fits{L"C:\\Tavmoor.exe"};
    EXPECT_EQ(grownString(std::ref(fits)), L"C:\\Tavmoor.exe");
    EXPECT_EQ(fits.capacities.size(), 1u);
    EXPECT_EQ(grownString([](wchar_t*, DWORD) { return DWORD{0}; }), L"");
    EXPECT_EQ(grownString([](wchar_t*, DWORD capacity) { return capacity; }), L"")
        << "a text that never fits ends at the longest path";
}

// Doubling from MAX_PATH passes the longest path after 16,640: the last try
// must be made at the longest path itself, or these paths come back empty.
TEST(GrownString, APathUpToTheLongestIsReturnedWhateverTheApiAnswers) {
    for (const std::size_t length : {std::size_t{16639}, std::size_t{16640}, std::size_t{20000}, kLongestPath - 1}) {
        CutsShort cuts{std::wstring(length, L'c')};
        EXPECT_EQ(grownString(std::ref(cuts)).size(), length) << "cut short, " << length << " characters";
        EXPECT_LE(cuts.capacities.back(), kLongestPath) << length << " characters";
        NeedsSize needs{std::wstring(length, L'd')};
        EXPECT_EQ(grownString(std::ref(needs)).size(), length) << "size asked for, " << length << " characters";
    }
    CutsShort tooLong{std::wstring(kLongestPath, L'e')};
    EXPECT_EQ(grownString(std::ref(tooLong)), L"") << "a text that fills the longest path leaves no room for its end";
    EXPECT_EQ(tooLong.capacities.back(), kLongestPath);
}

TEST(UniqueFile, AFailedOpenIsAnEmptyOwner) {
    const UniqueFile missing{
        CreateFileW(L"C:\\no such folder of tavmoor's\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
    const UniqueFile empty;
    EXPECT_FALSE(empty);
}

TEST(UniqueHandle, PutFreesWhatItHeldAndTakesTheNewHandle) {
    UniqueHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    const HANDLE first = event.get();
    ASSERT_TRUE(event);
    HANDLE* slot = event.put();
    EXPECT_EQ(*slot, nullptr);
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(first, &flags)) << "the first handle was closed";
    *slot = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(event);
    EXPECT_TRUE(GetHandleInformation(event.get(), &flags));
}

TEST(UniqueRegistryKey, OwnsTheKeyAnApiFillsIn) {
    UniqueRegistryKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.put()), ERROR_SUCCESS);
    EXPECT_TRUE(key);
    DWORD subkeys = 0;
    EXPECT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
}

} // namespace
} // namespace tavmoor::base
