// Clang for MinGW only (linked into Tavmoor.exe by src/shell/CMakeLists.txt).
// The image's load configuration, which MSVC's C runtime supplies and the
// MinGW runtime does not. It carries one setting: DependentLoadFlags, the
// search the loader uses for the executable's own imports, set to the system
// folder only (as the MSVC linker's /DEPENDENTLOADFLAG:0x800 does). LLVM's
// linker points the image's load configuration entry at `_load_config_used`;
// GNU ld (2.40) does not look for it, so GCC's build goes without, and relies
// on its import table naming Windows' known DLLs alone.
#include <cstddef>
#include <cstdint>

namespace tavmoor_image {

// The 64-bit layout up to the safe exception handler fields (112 bytes):
// what Windows reads of a configuration this size.
struct LoadConfiguration {
    std::uint32_t size;
    std::uint32_t timeDateStamp;
    std::uint16_t majorVersion;
    std::uint16_t minorVersion;
    std::uint32_t globalFlagsClear;
    std::uint32_t globalFlagsSet;
    std::uint32_t criticalSectionDefaultTimeout;
    std::uint64_t deCommitFreeBlockThreshold;
    std::uint64_t deCommitTotalFreeThreshold;
    std::uint64_t lockPrefixTable;
    std::uint64_t maximumAllocationSize;
    std::uint64_t virtualMemoryThreshold;
    std::uint64_t processAffinityMask;
    std::uint32_t processHeapFlags;
    std::uint16_t csdVersion;
    std::uint16_t dependentLoadFlags;
    std::uint64_t editList;
    std::uint64_t securityCookie;
    std::uint64_t seHandlerTable;
    std::uint64_t seHandlerCount;
};
static_assert(sizeof(LoadConfiguration) == 112);
static_assert(offsetof(LoadConfiguration, dependentLoadFlags) == 78);

constexpr std::uint16_t kSearchSystem32 = 0x800; // LOAD_LIBRARY_SEARCH_SYSTEM32

constexpr LoadConfiguration searchSystemFolderOnly() {
    LoadConfiguration configuration{};
    configuration.size = sizeof(LoadConfiguration);
    configuration.dependentLoadFlags = kSearchSystem32;
    return configuration;
}

} // namespace tavmoor_image

extern "C" {
extern const tavmoor_image::LoadConfiguration _load_config_used;
[[gnu::used]] const tavmoor_image::LoadConfiguration _load_config_used = tavmoor_image::searchSystemFolderOnly();
}
