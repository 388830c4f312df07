// Tavmoor.exe carries project()'s version, and only it: in the version
// resource Explorer shows and in the manifest's assembly identity.
#include "running_tavmoor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavmoor::blackbox {
namespace {

std::vector<unsigned char> versionInfoOf(const std::filesystem::path& file) {
    DWORD ignored = 0;
    // A size of 0 means the file has no version resource or cannot be read. That case, and a
    // failed read, both give an empty vector, which the test asserts against.
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, info.data())) {
        info.clear();
    }
    return info;
}

std::wstring stringValue(std::vector<unsigned char>& info, const wchar_t* name) {
    // Only the one language and code-page block named in this key is searched; a string stored
    // under another block gives an empty result.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) {
        return {};
    }
    // length counts characters including the terminating zero, so length - 1 drops it: "Tavmoor"
    // comes back with length 8.
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

std::string manifestOf(const std::filesystem::path& file) {
    // Loading as a data file maps the resources without running any of the executable's code.
    const HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return {};
    }
    std::string text;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        const HGLOBAL loaded = LoadResource(module, found);
        const auto* bytes = static_cast<const char*>(LockResource(loaded));
        if (bytes != nullptr) {
            // Copies exactly SizeofResource bytes, not up to a zero byte, and does so before
            // FreeLibrary unmaps the module.
            text.assign(bytes, SizeofResource(module, found));
        }
    }
    FreeLibrary(module);
    return text;
}

TEST(Version, TheExecutableCarriesTheProjectsVersionEverywhere) {
    const auto exe = builtExecutable();
    auto info = versionInfoOf(exe);
    ASSERT_FALSE(info.empty()) << "no version resource in " << exe.string();

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_NE(fixed, nullptr);
    const DWORD expectedHigh = MAKELONG(TAVMOOR_VERSION_MINOR, TAVMOOR_VERSION_MAJOR);
    const DWORD expectedLow = MAKELONG(TAVMOOR_VERSION_TWEAK, TAVMOOR_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, expectedHigh);
    EXPECT_EQ(fixed->dwFileVersionLS, expectedLow);
    EXPECT_EQ(fixed->dwProductVersionMS, expectedHigh);
    EXPECT_EQ(fixed->dwProductVersionLS, expectedLow);

    const std::wstring text = TAVMOOR_VERSION_WTEXT;
    EXPECT_EQ(stringValue(info, L"FileVersion"), text);
    EXPECT_EQ(stringValue(info, L"ProductVersion"), text);
    EXPECT_EQ(stringValue(info, L"ProductName"), L"Tavmoor");

    const std::string manifest = manifestOf(exe);
    ASSERT_FALSE(manifest.empty()) << "no manifest resource in " << exe.string();
    // A plain substring search: the name and the version must appear next to each other, in this
    // order, with exactly these quotes and this spacing.
    const std::string identity = "name=\"Tavmoor\" version=\"" + std::string(TAVMOOR_VERSION_TEXT) + "\"";
    EXPECT_NE(manifest.find(identity), std::string::npos) << manifest;
}

} // namespace
} // namespace tavmoor::blackbox
