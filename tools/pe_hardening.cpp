/*
 * Reads a 64-bit Windows executable's headers from a byte span and judges a fixed set of hardening
 * rules, each as a HardeningCheck holding the rule, a pass flag and what was found. parse
 * validates the MZ, PE and PE32+ headers with bounds-checked little-endian reads and gathers
 * flags, data directories and sections into Headers. PeFile pairs that with the bytes so checks
 * can read by RVA, through the section that maps it, and can read load-configuration fields
 * bounded by that directory's declared size. checkHardening runs parse first; only when it
 * succeeds are the individual checks run on the same PeFile.
 */
#include "pe_hardening.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tavmoor::tools {
namespace {

using Image = std::span<const std::uint8_t>;

// IMAGE_FILE_HEADER.Characteristics
constexpr std::uint16_t kRelocationsStripped = 0x0001;
constexpr std::uint16_t kLargeAddressAware = 0x0020;
// IMAGE_OPTIONAL_HEADER64.DllCharacteristics
constexpr std::uint16_t kHighEntropyVa = 0x0020;
constexpr std::uint16_t kDynamicBase = 0x0040;
constexpr std::uint16_t kNxCompat = 0x0100;
constexpr std::uint16_t kGuardCf = 0x4000;
constexpr std::uint16_t kTerminalServerAware = 0x8000;
// IMAGE_SECTION_HEADER.Characteristics
constexpr std::uint32_t kSectionShared = 0x10000000;
constexpr std::uint32_t kSectionExecute = 0x20000000;
constexpr std::uint32_t kSectionWrite = 0x80000000;
// Data directories
constexpr std::size_t kRelocationDirectory = 5;
constexpr std::size_t kDebugDirectory = 6;
constexpr std::size_t kLoadConfigDirectory = 10;
// IMAGE_LOAD_CONFIG_DIRECTORY64 fields: offset and width
struct Field {
    std::uint32_t offset;
    std::uint32_t width;
};
// Each field is read only when the load configuration's own Size covers offset + width, so
// kGuardFlags, for example, needs a declared size of at least 148.
constexpr Field kConfigSize{0, 4};
constexpr Field kDependentLoadFlags{78, 2};
constexpr Field kSecurityCookie{88, 8};
constexpr Field kGuardCheckFunctionPointer{112, 8};
constexpr Field kGuardFunctionTable{128, 8};
constexpr Field kGuardFunctionCount{136, 8};
constexpr Field kGuardFlags{144, 4};
constexpr std::uint64_t kSearchSystem32 = 0x800;
constexpr std::uint64_t kGuardInstrumented = 0x100;
constexpr std::uint64_t kGuardFunctionTablePresent = 0x400;
// The stored cookie must equal this exact value for the stack protector check to pass.
constexpr std::uint64_t kDefaultSecurityCookie = 0x00002B992DDFA232;
// IMAGE_DEBUG_DIRECTORY
constexpr std::uint32_t kDebugEntryBytes = 28;
constexpr std::uint64_t kDebugTypeExDllCharacteristics = 20;
constexpr std::uint64_t kCetCompat = 0x1;

// Reads `width` bytes (up to 8) little-endian, most significant byte first in the loop, so bytes
// 4D 5A at offset 0 give 0x5A4D. The bounds test subtracts rather than adding offset + width, so a
// huge offset cannot wrap and pass; any out-of-range read yields nullopt.
std::optional<std::uint64_t> number(Image image, std::size_t offset, std::size_t width) {
    if (offset > image.size() || image.size() - offset < width) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | image[offset + i];
    }
    return value;
}

std::string hex(std::uint64_t value) {
    // Room for "0x", sixteen hex digits and the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

struct Section {
    std::string name;
    std::uint32_t address = 0; // RVA
    // Bytes that are both in the file and mapped in memory; PeFile::at and bytes never look past
    // this count.
    std::uint32_t mappedBytes = 0;
    std::uint32_t fileOffset = 0;
    std::uint32_t characteristics = 0;
};

struct Directory {
    std::uint32_t address = 0;
    std::uint32_t size = 0;
};

struct Headers {
    std::uint16_t fileCharacteristics = 0;
    std::uint64_t imageBase = 0;
    std::uint16_t subsystemMajor = 0;
    std::uint16_t subsystemMinor = 0;
    std::uint16_t dllCharacteristics = 0;
    std::vector<Directory> directories;
    std::vector<Section> sections;
};

// The headers, or why there are none.
struct Parsed {
    std::optional<Headers> headers;
    std::string error;
};

// Parses one 40-byte section header at file offset `at`. Only the characteristics field at +36 is
// tested because it is the furthest field read; when it exists, the earlier fields and the eight
// name bytes lie inside the image too.
std::optional<Section> readSection(Image image, std::size_t at) {
    const auto virtualSize = number(image, at + 8, 4);
    const auto address = number(image, at + 12, 4);
    const auto rawSize = number(image, at + 16, 4);
    const auto rawOffset = number(image, at + 20, 4);
    const auto characteristics = number(image, at + 36, 4);
    if (!characteristics) {
        return std::nullopt;
    }
    Section section;
    // The name stops at the first zero byte or after eight bytes, whichever comes first.
    for (std::size_t i = 0; i < 8 && image[at + i] != 0; ++i) {
        section.name.push_back(static_cast<char>(image[at + i]));
    }
    section.address = static_cast<std::uint32_t>(*address);
    // Bytes past the virtual size are file padding, not mapped; a virtual
    // size of 0 (old linkers) maps the raw data whole.
    const auto mapped = *virtualSize == 0 ? *rawSize : std::min(*rawSize, *virtualSize);
    // Because mapped never exceeds rawSize, this test also guarantees that fileOffset +
    // mappedBytes lies inside the image, which PeFile::bytes relies on.
    if (*rawOffset > image.size() || image.size() - *rawOffset < *rawSize) {
        return std::nullopt; // the file does not hold the section's data
    }
    section.mappedBytes = static_cast<std::uint32_t>(mapped);
    section.fileOffset = static_cast<std::uint32_t>(*rawOffset);
    section.characteristics = static_cast<std::uint32_t>(*characteristics);
    return section;
}

// Each failure returns an empty Headers with a one-line reason, and the first failure found wins.
// The order matters: the PE offset comes from 0x3C, the COFF header follows the 4-byte signature,
// and the optional header follows the 20-byte COFF header.
Parsed parse(Image image) {
    if (number(image, 0, 2) != 0x5A4D) {
        return {{}, "no MZ header"};
    }
    const auto pe = number(image, 0x3C, 4);
    if (!pe || number(image, *pe, 4) != 0x00004550) {
        return {{}, "no PE signature"};
    }
    const std::size_t coff = *pe + 4;
    const auto sectionCount = number(image, coff + 2, 2);
    const auto optionalSize = number(image, coff + 16, 2);
    // Characteristics at coff + 18 is the last COFF field read, so its presence proves the section
    // count and optional header size were read too.
    const auto fileCharacteristics = number(image, coff + 18, 2);
    const std::size_t optional = coff + 20;
    if (!fileCharacteristics || number(image, optional, 2) != 0x20B) {
        return {{}, "not a PE32+ (64-bit) optional header"};
    }
    Headers headers;
    headers.fileCharacteristics = static_cast<std::uint16_t>(*fileCharacteristics);
    const auto imageBase = number(image, optional + 24, 8);
    const auto subsystemMajor = number(image, optional + 48, 2);
    const auto subsystemMinor = number(image, optional + 50, 2);
    const auto dllCharacteristics = number(image, optional + 70, 2);
    // NumberOfRvaAndSizes at optional + 108 lies past every earlier optional-header field read, so
    // a value here means the image base, subsystem and DLL characteristics reads also succeeded.
    const auto directoryCount = number(image, optional + 108, 4);
    if (!directoryCount || *optionalSize < 112) {
        return {{}, "the optional header is cut short"};
    }
    headers.imageBase = *imageBase;
    headers.subsystemMajor = static_cast<std::uint16_t>(*subsystemMajor);
    headers.subsystemMinor = static_cast<std::uint16_t>(*subsystemMinor);
    headers.dllCharacteristics = static_cast<std::uint16_t>(*dllCharacteristics);
    // The directory count is the smallest of the declared count, 16, and what the declared header
    // size holds; for example, a 240-byte optional header allows (240 - 112) / 8 = 16 entries.
    const auto directories = std::min<std::uint64_t>({*directoryCount, 16, (*optionalSize - 112) / 8});
    for (std::size_t i = 0; i < directories; ++i) {
        const auto address = number(image, optional + 112 + i * 8, 4);
        const auto size = number(image, optional + 116 + i * 8, 4);
        if (!size) {
            return {{}, "the data directories are cut short"};
        }
        headers.directories.push_back({static_cast<std::uint32_t>(*address), static_cast<std::uint32_t>(*size)});
    }
    // The section table starts right after the optional header, at its declared size rather than a
    // fixed length.
    const std::size_t table = optional + *optionalSize;
    for (std::size_t i = 0; i < *sectionCount; ++i) {
        const auto section = readSection(image, table + i * 40);
        if (!section) {
            return {{}, "the section table or a section's data is cut short"};
        }
        headers.sections.push_back(*section);
    }
    return {headers, ""};
}

// The image read through its headers: what lies at an address once loaded.
class PeFile {
public:
    // Headers are held by value, but image_ is a span, so the caller's bytes must outlive the
    // PeFile.
    PeFile(Image image, const Headers& headers) : image_(image), headers_(headers) {}

    const Headers& headers() const { return headers_; }

    // A missing directory reads as address 0 and size 0, which the checks treat as absent.
    Directory directory(std::size_t index) const {
        return index < headers_.directories.size() ? headers_.directories[index] : Directory{};
    }

    // Returns the first section whose mapped range contains the RVA; addresses in the virtual-only
    // tail of a section find none.
    const Section* sectionAt(std::uint64_t address) const {
        for (const Section& section : headers_.sections) {
            if (address >= section.address && address - section.address < section.mappedBytes) {
                return &section;
            }
        }
        return nullptr;
    }

    // The number of `width` bytes at an address, when the file holds them.
    std::optional<std::uint64_t> at(std::uint64_t address, std::uint32_t width) const {
        const Section* section = sectionAt(address);
        // sectionAt guarantees that address - section->address is below mappedBytes, so this
        // subtraction cannot wrap; the read must also end within the mapped bytes.
        if (section == nullptr || section->mappedBytes - (address - section->address) < width) {
            return std::nullopt;
        }
        return number(image_, section->fileOffset + (address - section->address), width);
    }

    // A load configuration field, when the configuration is there and its
    // declared size covers the field.
    std::optional<std::uint64_t> configField(Field field) const {
        // The load configuration counts as absent when its directory address is 0, whatever its
        // size says.
        const Directory config = directory(kLoadConfigDirectory);
        if (config.address == 0) {
            return std::nullopt;
        }
        const auto size = at(config.address, kConfigSize.width);
        if (!size || *size < field.offset + field.width) {
            return std::nullopt;
        }
        return at(std::uint64_t{config.address} + field.offset, field.width);
    }

    // The address (RVA) an absolute address in the image stands for.
    std::optional<std::uint64_t> relative(std::uint64_t absolute) const {
        if (absolute < headers_.imageBase) {
            return std::nullopt;
        }
        return absolute - headers_.imageBase;
    }

    std::span<const std::uint8_t> bytes(const Section& section) const {
        return image_.subspan(section.fileOffset, section.mappedBytes);
    }

private:
    Image image_;
    Headers headers_;
};

HardeningCheck check(std::string rule, bool passed, std::string found) {
    return {std::move(rule), passed, std::move(found)};
}

std::string flagsText(std::uint64_t flags) { return "flags " + hex(flags); }

HardeningCheck imageBase(const PeFile& file) {
    const auto base = file.headers().imageBase;
    // The base must need more than 32 bits, so 0x140000000 passes and 0x400000 fails.
    return check("BA2001 image base above 4 GB", base > 0xFFFFFFFFull, "base " + hex(base));
}

HardeningCheck addressSpaceLayout(const PeFile& file) {
    const auto& headers = file.headers();
    const bool dynamic = (headers.dllCharacteristics & kDynamicBase) != 0;
    const bool stripped = (headers.fileCharacteristics & kRelocationsStripped) != 0;
    const bool relocations = file.directory(kRelocationDirectory).size != 0;
    // All three conditions must hold; the found text always names the DYNAMIC_BASE state and adds
    // a note for each relocation problem.
    return check("BA2009 ASLR (DYNAMIC_BASE, relocations kept)", dynamic && !stripped && relocations,
                 std::string(dynamic ? "DYNAMIC_BASE" : "no DYNAMIC_BASE") +
                     (stripped ? ", relocations stripped" : "") + (relocations ? "" : ", no relocation table"));
}

HardeningCheck highEntropy(const PeFile& file) {
    const auto& headers = file.headers();
    const bool highEntropy = (headers.dllCharacteristics & kHighEntropyVa) != 0;
    const bool largeAddresses = (headers.fileCharacteristics & kLargeAddressAware) != 0;
    return check("BA2015 high-entropy ASLR (HIGH_ENTROPY_VA, LARGE_ADDRESS_AWARE)", highEntropy && largeAddresses,
                 std::string(highEntropy ? "HIGH_ENTROPY_VA" : "no HIGH_ENTROPY_VA") +
                     (largeAddresses ? ", LARGE_ADDRESS_AWARE" : ", not LARGE_ADDRESS_AWARE"));
}

HardeningCheck dataExecution(const PeFile& file) {
    const auto flags = file.headers().dllCharacteristics;
    return check("BA2016 DEP (NX_COMPAT)", (flags & kNxCompat) != 0, flagsText(flags));
}

HardeningCheck terminalServer(const PeFile& file) {
    const auto flags = file.headers().dllCharacteristics;
    return check("TERMINAL_SERVER_AWARE", (flags & kTerminalServerAware) != 0, flagsText(flags));
}

HardeningCheck subsystemVersion(const PeFile& file) {
    const auto& headers = file.headers();
    return check("subsystem version 6.0 or later", headers.subsystemMajor >= 6,
                 "version " + std::to_string(headers.subsystemMajor) + "." + std::to_string(headers.subsystemMinor));
}

// A section is listed when it has every bit in `both`, not just one of them; the check passes only
// when no section is listed.
HardeningCheck sectionsWith(const PeFile& file, std::string rule, std::uint32_t both) {
    std::string named;
    for (const Section& section : file.headers().sections) {
        if ((section.characteristics & both) == both) {
            named += (named.empty() ? "" : ", ") + section.name;
        }
    }
    return check(std::move(rule), named.empty(), named.empty() ? "none" : named);
}

HardeningCheck dependentLoadFlags(const PeFile& file) {
    const auto flags = file.configField(kDependentLoadFlags);
    // Passes only when the flags equal the system32 search flag exactly, so any further bit set
    // fails the check.
    return check("DependentLoadFlags LOAD_LIBRARY_SEARCH_SYSTEM32", flags == kSearchSystem32,
                 flags ? hex(*flags) : "no load configuration that holds it");
}

HardeningCheck controlFlowGuard(const PeFile& file) {
    std::string rule = "BA2008 Control Flow Guard";
    const bool marked = (file.headers().dllCharacteristics & kGuardCf) != 0;
    const auto flags = file.configField(kGuardFlags);
    const auto checkPointer = file.configField(kGuardCheckFunctionPointer);
    const auto table = file.configField(kGuardFunctionTable);
    const auto count = file.configField(kGuardFunctionCount);
    // All four guard fields must lie within the declared configuration size, or the check fails
    // without inspecting them.
    if (!flags || !checkPointer || !table || !count) {
        return check(std::move(rule), false, "no load configuration that holds its fields");
    }
    const bool instrumented = (*flags & kGuardInstrumented) != 0;
    const bool tablePresent = (*flags & kGuardFunctionTablePresent) != 0 && *table != 0 && *count != 0;
    return check(std::move(rule), marked && instrumented && tablePresent && *checkPointer != 0,
                 std::string(marked ? "GUARD_CF" : "no GUARD_CF") + ", guard flags " + hex(*flags) +
                     ", check pointer " + hex(*checkPointer) + ", " + std::to_string(*count) + " call targets");
}

HardeningCheck shadowStack(const PeFile& file) {
    std::string rule = "BA2025 CET shadow stack (CET_COMPAT)";
    const Directory debug = file.directory(kDebugDirectory);
    // Steps through 28-byte debug directory entries while a whole entry still fits inside the
    // directory's declared size; a directory address of 0 skips the loop.
    for (std::uint64_t entry = debug.address;
         debug.address != 0 && entry + kDebugEntryBytes <= std::uint64_t{debug.address} + debug.size;
         entry += kDebugEntryBytes) {
        // Reads the entry's type, data size and data RVA at offsets 12, 16 and 20.
        const auto type = file.at(entry + 12, 4);
        const auto size = file.at(entry + 16, 4);
        const auto address = file.at(entry + 20, 4);
        if (!address) {
            break; // the directory runs out of the image
        }
        // A missing type compares unequal and skips the entry; a matching entry needs at least 4
        // bytes of data to hold the flag word.
        if (type != kDebugTypeExDllCharacteristics || *size < 4) {
            continue;
        }
        const auto flags = file.at(*address, 4);
        // The first matching entry decides the result, and later entries are not examined.
        return check(std::move(rule), flags && (*flags & kCetCompat) != 0,
                     "extended DLL characteristics " + (flags ? hex(*flags) : "outside the image"));
    }
    return check(std::move(rule), false, "no extended DLL characteristics debug entry");
}

// Where code may load the cookie from: the cookie itself, and any pointer in
// the data that holds its address (a compiler may reach an external
// variable through such a slot).
std::vector<std::uint64_t> cookiePlaces(const PeFile& file, std::uint64_t cookie) {
    // Candidate RVAs begin with the cookie itself and grow with every 8-byte-aligned slot, within
    // a non-executable section, that holds the cookie's absolute address.
    std::vector<std::uint64_t> places{cookie};
    const std::uint64_t absolute = file.headers().imageBase + cookie;
    for (const Section& section : file.headers().sections) {
        if ((section.characteristics & kSectionExecute) != 0) {
            continue;
        }
        const auto bytes = file.bytes(section);
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            if (number(bytes, at, 8) == absolute) {
                places.push_back(section.address + at);
            }
        }
    }
    return places;
}

// The loads of a 64-bit register from one of `places` (mov r64, [rip+disp32]:
// REX.W, 8B, a ModRM byte of mod 00 and r/m 101) in the executable sections.
std::size_t loadsOf(const PeFile& file, const std::vector<std::uint64_t>& places) {
    std::size_t loads = 0;
    for (const Section& section : file.headers().sections) {
        if ((section.characteristics & kSectionExecute) == 0) {
            continue;
        }
        const auto code = file.bytes(section);
        // Scans every byte offset, not just instruction boundaries, so a match may fall inside
        // another instruction; the 7-byte window covers the REX prefix, opcode, ModRM byte and
        // 32-bit displacement.
        for (std::size_t at = 0; at + 7 <= code.size(); ++at) {
            // Masking with 0xF8 accepts 0x48 to 0x4F, that is any REX prefix with W set; the 0xC7
            // mask on ModRM ignores the reg field, so any destination register matches.
            const bool rexW = (code[at] & 0xF8) == 0x48;
            if (!rexW || code[at + 1] != 0x8B || (code[at + 2] & 0xC7) != 0x05) {
                continue;
            }
            const auto displacement = static_cast<std::int32_t>(*number(code, at + 3, 4));
            // The displacement is relative to the end of the 7-byte instruction; for example, an
            // instruction at RVA 0x1000 with displacement 0x2000 targets 0x3007.
            const std::uint64_t target = section.address + at + 7 + static_cast<std::int64_t>(displacement);
            // A load adds one for each entry in places that equals its target.
            loads += static_cast<std::size_t>(std::count(places.begin(), places.end(), target));
        }
    }
    return loads;
}

HardeningCheck stackProtector(const PeFile& file) {
    std::string rule = "BA2012 stack protector (the security cookie, checked by code)";
    // The load configuration stores the cookie as an absolute address, so it is first turned into
    // an RVA before the section and value are looked up.
    const auto cookieAddress = file.configField(kSecurityCookie);
    const auto cookie = cookieAddress ? file.relative(*cookieAddress) : std::nullopt;
    const Section* section = cookie ? file.sectionAt(*cookie) : nullptr;
    const auto value = cookie ? file.at(*cookie, 8) : std::nullopt;
    if (!value) {
        return check(std::move(rule), false, "no security cookie in the image");
    }
    // Here section is non-null, because a value was read through at(), and at() finds the same
    // section with sectionAt.
    const bool writable = (section->characteristics & kSectionWrite) != 0;
    const std::size_t loads = loadsOf(file, cookiePlaces(file, *cookie));
    // Passing needs all three: a writable section, the exact expected stored value, and at least
    // one instruction that loads the cookie or a slot pointing to it.
    return check(std::move(rule), writable && value == kDefaultSecurityCookie && loads > 0,
                 "cookie at " + hex(*cookieAddress) + " in " + section->name + (writable ? "" : " (read-only)") +
                     ", value " + hex(*value) + ", read by " + std::to_string(loads) + " instructions");
}

} // namespace

std::vector<HardeningCheck> checkHardening(std::span<const std::uint8_t> image) {
    const Parsed parsed = parse(image);
    if (!parsed.headers) {
        // A header failure yields this single failed check instead of the per-rule list.
        return {check("PE32+ image", false, parsed.error)};
    }
    const PeFile file(image, *parsed.headers);
    // The checks run and print in this fixed order, twelve in all when parsing succeeds.
    return {
        imageBase(file),
        addressSpaceLayout(file),
        highEntropy(file),
        dataExecution(file),
        terminalServer(file),
        subsystemVersion(file),
        sectionsWith(file, "BA2021 no section writable and executable", kSectionWrite | kSectionExecute),
        sectionsWith(file, "BA2019 no section writable and shared", kSectionWrite | kSectionShared),
        dependentLoadFlags(file),
        controlFlowGuard(file),
        shadowStack(file),
        stackProtector(file),
    };
}

} // namespace tavmoor::tools
