// The hardening checks against small images built here by hand: one that
// Windows' rules accept, and copies of it with one thing each that a rule
// refuses. What each rule asks is taken from the PE format and BinSkim's
// rules, not from the checker.
#include "pe_hardening.h"
#include "support/le_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

using tavmoor::testing_bytes::Bytes;
using tavmoor::tools::checkHardening;

// The image's layout: DOS header, PE header at 0x80, three sections of 0x200
// bytes in the file, each at its own page once loaded.
constexpr std::size_t kPe = 0x80;
constexpr std::size_t kOptional = kPe + 24;
constexpr std::size_t kDirectories = kOptional + 112;
constexpr std::size_t kSectionTable = kOptional + 240;
constexpr std::uint64_t kBase = 0x140000000;
constexpr std::uint32_t kText = 0x1000, kTextFile = 0x400;
constexpr std::uint32_t kRdata = 0x2000, kRdataFile = 0x600;
constexpr std::uint32_t kData = 0x3000, kDataFile = 0x800;
// In .rdata: the load configuration, the debug directory and the extended
// DLL characteristics it points at, the relocations. In .data: the cookie.
constexpr std::uint32_t kLoadConfig = kRdata;
constexpr std::uint32_t kDebug = kRdata + 0x100;
constexpr std::uint32_t kExCharacteristics = kRdata + 0x120;
constexpr std::uint32_t kRelocations = kRdata + 0x180;
constexpr std::uint32_t kCookie = kData + 0x10;
constexpr std::uint64_t kDefaultCookie = 0x00002B992DDFA232;

void set(Bytes& image, std::size_t at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        image.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::size_t fileOffset(std::uint32_t address) {
    if (address >= kData) {
        return kDataFile + (address - kData);
    }
    return address >= kRdata ? kRdataFile + (address - kRdata) : kTextFile + (address - kText);
}

void setAt(Bytes& image, std::uint32_t address, std::uint64_t value, int width) {
    set(image, fileOffset(address), value, width);
}

void section(Bytes& image, int index, const char* name, std::uint32_t address, std::uint32_t file,
             std::uint32_t characteristics) {
    const std::size_t at = kSectionTable + index * 40;
    for (int i = 0; name[i] != 0; ++i) {
        image.at(at + i) = static_cast<std::uint8_t>(name[i]);
    }
    set(image, at + 8, 0x200, 4); // VirtualSize
    set(image, at + 12, address, 4);
    set(image, at + 16, 0x200, 4); // SizeOfRawData
    set(image, at + 20, file, 4);
    set(image, at + 36, characteristics, 4);
}

// An image with every protection on, as a hardened 64-bit executable carries them.
Bytes hardenedImage() {
    Bytes image(0xA00, 0);
    set(image, 0, 0x5A4D, 2); // MZ
    set(image, 0x3C, kPe, 4);
    set(image, kPe, 0x00004550, 4); // PE\0\0
    set(image, kPe + 4, 0x8664, 2);
    set(image, kPe + 6, 3, 2);       // sections
    set(image, kPe + 20, 240, 2);    // SizeOfOptionalHeader
    set(image, kPe + 22, 0x0022, 2); // EXECUTABLE_IMAGE | LARGE_ADDRESS_AWARE
    set(image, kOptional, 0x20B, 2);
    set(image, kOptional + 24, kBase, 8);
    set(image, kOptional + 48, 6, 2);      // subsystem 6.0
    set(image, kOptional + 68, 2, 2);      // GUI
    set(image, kOptional + 70, 0xC160, 2); // TS aware, GUARD_CF, NX, DYNAMIC_BASE, HIGH_ENTROPY_VA
    set(image, kOptional + 108, 16, 4);
    set(image, kDirectories + 5 * 8, kRelocations, 4);
    set(image, kDirectories + 5 * 8 + 4, 12, 4);
    set(image, kDirectories + 6 * 8, kDebug, 4);
    set(image, kDirectories + 6 * 8 + 4, 28, 4);
    set(image, kDirectories + 10 * 8, kLoadConfig, 4);
    set(image, kDirectories + 10 * 8 + 4, 192, 4);
    section(image, 0, ".text", kText, kTextFile, 0x60000020);    // code, execute, read
    section(image, 1, ".rdata", kRdata, kRdataFile, 0x40000040); // read
    section(image, 2, ".data", kData, kDataFile, 0xC0000040);    // read, write

    setAt(image, kLoadConfig, 192, 4);
    setAt(image, kLoadConfig + 78, 0x800, 2); // DependentLoadFlags
    setAt(image, kLoadConfig + 88, kBase + kCookie, 8);
    setAt(image, kLoadConfig + 112, kBase + kRdata + 0x1F0, 8); // check function pointer
    setAt(image, kLoadConfig + 120, kBase + kRdata + 0x1F8, 8); // dispatch function pointer
    setAt(image, kLoadConfig + 128, kBase + kRdata + 0x1E0, 8); // call targets
    setAt(image, kLoadConfig + 136, 1, 8);
    setAt(image, kLoadConfig + 144, 0x10500, 4); // instrumented, table present, long jumps
    setAt(image, kRdata + 0x1E0, kText, 4);

    setAt(image, kDebug + 12, 20, 4); // IMAGE_DEBUG_TYPE_EX_DLLCHARACTERISTICS
    setAt(image, kDebug + 16, 4, 4);
    setAt(image, kDebug + 20, kExCharacteristics, 4);
    setAt(image, kDebug + 24, fileOffset(kExCharacteristics), 4);
    setAt(image, kExCharacteristics, 1, 4); // CET_COMPAT

    setAt(image, kRelocations, kText, 4);
    setAt(image, kRelocations + 4, 12, 4);

    setAt(image, kCookie, kDefaultCookie, 8);
    // A function's prologue: mov rax, [rip + cookie]; ret.
    const std::uint32_t load = kText + 0x20;
    setAt(image, load, 0x48, 1);
    setAt(image, load + 1, 0x8B, 1);
    setAt(image, load + 2, 0x05, 1);
    setAt(image, load + 3, kCookie - (load + 7), 4);
    setAt(image, load + 7, 0xC3, 1);
    return image;
}

std::set<std::string> failedRules(const Bytes& image) {
    std::set<std::string> failed;
    for (const auto& check : checkHardening(image)) {
        if (!check.passed) {
            failed.insert(check.rule.substr(0, check.rule.find(' ')));
        }
    }
    return failed;
}

TEST(PeHardening, AnImageWithEveryProtectionPassesEveryCheck) {
    const auto checks = checkHardening(hardenedImage());
    ASSERT_EQ(checks.size(), 12u);
    for (const auto& check : checks) {
        EXPECT_TRUE(check.passed) << check.rule << ": " << check.found;
    }
}

// One protection taken away, and the checks that must then fail: by the
// first word of their names.
struct Weakened {
    const char* what;
    std::function<void(Bytes&)> change;
    std::set<std::string> failing;
};

// clang-format off
const Weakened kWeakened[] = {
    {"base below 4 GB", [](Bytes& i) { set(i, kOptional + 24, 0x400000, 8); setAt(i, kLoadConfig + 88, 0x400000 + kCookie, 8); },
     {"BA2001"}},
    {"no DYNAMIC_BASE", [](Bytes& i) { set(i, kOptional + 70, 0xC120, 2); }, {"BA2009"}},
    {"relocations stripped", [](Bytes& i) { set(i, kPe + 22, 0x0023, 2); }, {"BA2009"}},
    {"no relocation table", [](Bytes& i) { set(i, kDirectories + 5 * 8 + 4, 0, 4); }, {"BA2009"}},
    {"no HIGH_ENTROPY_VA", [](Bytes& i) { set(i, kOptional + 70, 0xC140, 2); }, {"BA2015"}},
    {"not LARGE_ADDRESS_AWARE", [](Bytes& i) { set(i, kPe + 22, 0x0002, 2); }, {"BA2015"}},
    {"no NX_COMPAT", [](Bytes& i) { set(i, kOptional + 70, 0xC060, 2); }, {"BA2016"}},
    {"not Terminal Server aware", [](Bytes& i) { set(i, kOptional + 70, 0x4160, 2); }, {"TERMINAL_SERVER_AWARE"}},
    {"subsystem 5.2", [](Bytes& i) { set(i, kOptional + 48, 5, 2); set(i, kOptional + 50, 2, 2); }, {"subsystem"}},
    {"data writable and executable", [](Bytes& i) { set(i, kSectionTable + 2 * 40 + 36, 0xE0000040, 4); }, {"BA2021"}},
    {"data writable and shared", [](Bytes& i) { set(i, kSectionTable + 2 * 40 + 36, 0xD0000040, 4); }, {"BA2019"}},
    {"DependentLoadFlags 0", [](Bytes& i) { setAt(i, kLoadConfig + 78, 0, 2); }, {"DependentLoadFlags"}},
    {"DependentLoadFlags the application folder too", [](Bytes& i) { setAt(i, kLoadConfig + 78, 0xA00, 2); }, {"DependentLoadFlags"}},
    {"no load configuration", [](Bytes& i) { set(i, kDirectories + 10 * 8, 0, 8); },
     {"DependentLoadFlags", "BA2008", "BA2012"}},
    {"a load configuration too short for the guard", [](Bytes& i) { setAt(i, kLoadConfig, 112, 4); },
     {"BA2008"}},
    {"no GUARD_CF", [](Bytes& i) { set(i, kOptional + 70, 0x8160, 2); }, {"BA2008"}},
    {"guard flags without instrumentation", [](Bytes& i) { setAt(i, kLoadConfig + 144, 0x10400, 4); }, {"BA2008"}},
    {"guard flags without the target table", [](Bytes& i) { setAt(i, kLoadConfig + 144, 0x10100, 4); }, {"BA2008"}},
    {"no call targets", [](Bytes& i) { setAt(i, kLoadConfig + 136, 0, 8); }, {"BA2008"}},
    {"no guard check pointer", [](Bytes& i) { setAt(i, kLoadConfig + 112, 0, 8); }, {"BA2008"}},
    {"no extended characteristics entry", [](Bytes& i) { setAt(i, kDebug + 12, 2, 4); }, {"BA2025"}},
    {"no debug directory", [](Bytes& i) { set(i, kDirectories + 6 * 8, 0, 8); }, {"BA2025"}},
    {"not CET_COMPAT", [](Bytes& i) { setAt(i, kExCharacteristics, 0x40, 4); }, {"BA2025"}},
    {"no security cookie", [](Bytes& i) { setAt(i, kLoadConfig + 88, 0, 8); }, {"BA2012"}},
    {"a cookie that is not the default", [](Bytes& i) { setAt(i, kCookie, 0x1234, 8); }, {"BA2012"}},
    {"a cookie in read-only data", [](Bytes& i) { set(i, kSectionTable + 2 * 40 + 36, 0x40000040, 4); }, {"BA2012"}},
    {"no code reads the cookie", [](Bytes& i) { setAt(i, kText + 0x23, 0, 4); }, {"BA2012"}},
};
// clang-format on

TEST(PeHardening, EachProtectionTakenAwayFailsItsCheckAlone) {
    ASSERT_TRUE(failedRules(hardenedImage()).empty());
    for (const Weakened& weakened : kWeakened) {
        Bytes image = hardenedImage();
        weakened.change(image);
        EXPECT_EQ(failedRules(image), weakened.failing) << weakened.what;
    }
}

TEST(PeHardening, CodeThatReachesTheCookieThroughAPointerSlotReadsIt) {
    Bytes image = hardenedImage();
    // mov rax, [rip + slot], where the slot in .rdata holds the cookie's address.
    const std::uint32_t slot = kRdata + 0x1C0;
    setAt(image, slot, kBase + kCookie, 8);
    setAt(image, kText + 0x23, slot - (kText + 0x27), 4);
    EXPECT_TRUE(failedRules(image).empty());
}

TEST(PeHardening, WhatIsNoWholePe32PlusImageFailsOneCheckSayingWhy) {
    const Bytes hardened = hardenedImage();
    Bytes thirtyTwoBit = hardened;
    set(thirtyTwoBit, kOptional, 0x10B, 2);
    Bytes noSignature = hardened;
    set(noSignature, kPe, 0x00004551, 4);
    Bytes farHeader = hardened;
    set(farHeader, 0x3C, 0xFFFFFFF0, 4);
    Bytes farSection = hardened;
    set(farSection, kSectionTable + 2 * 40 + 20, 0xFFFFFF00, 4);
    for (const Bytes& image : {Bytes{}, Bytes{'M', 'Z'}, thirtyTwoBit, noSignature, farHeader, farSection}) {
        const auto checks = checkHardening(image);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].rule, "PE32+ image");
        EXPECT_FALSE(checks[0].passed);
        EXPECT_FALSE(checks[0].found.empty());
    }
}

// Every cut of the image gives a defined answer (the sanitizers see any read
// past the end), and none passes: what the file no longer holds is missing.
TEST(PeHardening, AnImageCutShortAnywhereFailsAndIsReadSafely) {
    const Bytes hardened = hardenedImage();
    for (std::size_t length = 0; length < hardened.size(); ++length) {
        const Bytes cut(hardened.begin(), hardened.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(failedRules(cut).empty()) << "cut at " << length;
    }
}

TEST(PeHardening, ADirectoryReachingPastTheImageIsReadSafely) {
    Bytes image = hardenedImage();
    setAt(image, kDebug + 12, 2, 4);                     // no extended characteristics entry
    set(image, kDirectories + 6 * 8 + 4, 0xFFFFFFF0, 4); // in a debug directory of 4 GB
    EXPECT_EQ(failedRules(image), (std::set<std::string>{"BA2025"}));
}

} // namespace
