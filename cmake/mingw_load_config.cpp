// Clang for MinGW only (linked into every executable of that build by the top
// CMakeLists.txt). The image's load configuration, which MSVC's C runtime
// supplies and the MinGW runtime (10.0) does not, the two function pointers
// that code compiled for Control Flow Guard calls through, and the stack
// protector's canary and failure routines.
//
// The load configuration carries:
// - DependentLoadFlags: the search the loader uses for the executable's own
//   imports, set to the system folder only (as the MSVC linker's
//   /DEPENDENTLOADFLAG:0x800 does);
// - Control Flow Guard's fields: the check and dispatch pointers, and the
//   table of valid call targets, its count and the guard flags, which LLVM's
//   linker defines as the symbols named below when it links with --guard-cf.
// - SecurityCookie: the stack protector's canary, `__stack_chk_guard`. It
//   starts as the value Windows (and Wine) recognise as a cookie still to be
//   set, and the loader replaces it with a random one before any code runs,
//   as for MSVC's /GS; GCC's libssp, which would seed it from CryptGenRandom
//   in a constructor (loading a cryptographic provider at every start), is
//   not linked. A smashed canary, or a buffer overflow that a _FORTIFY_SOURCE
//   check catches, ends the process at once with __fastfail, as MSVC's code
//   does: no handler of the damaged process runs.
// LLVM's linker points the image's load configuration entry at
// `_load_config_used`; GNU ld (2.40) does not look for it, so GCC's build
// goes without (and keeps libssp).
//
// Windows replaces the two pointers with its own check at load time when it
// enforces Control Flow Guard; until then (and where it does not, as under
// Wine) they lead to a check that accepts every target and a dispatch that
// jumps to it. They lie in .00cfg, which the linker merges into the read-only
// data: only the loader may change them.
//
// Test builds (TAVMOOR_ENFORCE_CFG) point them instead at a check that ends
// the process on a target this image does not list, as Windows' own does
// (cmake/mingw_guard_enforcement.cpp).
//
// Written in assembly because the guard flags and counts are absolute
// symbols the linker defines, stored into 32- and 64-bit fields. The layout
// is the 64-bit one up to GuardLongJumpTargetCount (192 bytes); the number
// before each line is its field's offset.
#ifdef TAVMOOR_ENFORCE_CFG
#define TAVMOOR_GUARD_CHECK "tavmoor_guard_check_enforced"
#define TAVMOOR_GUARD_DISPATCH "tavmoor_guard_dispatch_enforced"
#else
#define TAVMOOR_GUARD_CHECK "tavmoor_guard_check_nothing"
#define TAVMOOR_GUARD_DISPATCH "tavmoor_guard_dispatch_unchecked"
#endif
// clang-format off
asm(R"(
    .section .rdata,"dr"
    .globl _load_config_used
    .p2align 3
_load_config_used:
    .long 192                              #   0 Size
    .long 0                                #   4 TimeDateStamp
    .short 0, 0                            #   8 MajorVersion, MinorVersion
    .long 0, 0, 0                          #  12 GlobalFlagsClear, GlobalFlagsSet, CriticalSectionDefaultTimeout
    .quad 0, 0, 0, 0, 0, 0                 #  24 DeCommit thresholds, LockPrefixTable, allocation and memory limits, affinity
    .long 0                                #  72 ProcessHeapFlags
    .short 0                               #  76 CSDVersion
    .short 0x800                           #  78 DependentLoadFlags: LOAD_LIBRARY_SEARCH_SYSTEM32
    .quad 0                                #  80 EditList
    .quad __stack_chk_guard                #  88 SecurityCookie
    .quad 0, 0                             #  96 SEHandlerTable, SEHandlerCount
    .quad __guard_check_icall_fptr         # 112 GuardCFCheckFunctionPointer
    .quad __guard_dispatch_icall_fptr      # 120 GuardCFDispatchFunctionPointer
    .quad __guard_fids_table               # 128 GuardCFFunctionTable
    .quad __guard_fids_count               # 136 GuardCFFunctionCount
    .long __guard_flags                    # 144 GuardFlags
    .short 0, 0                            # 148 CodeIntegrity: Flags, Catalog
    .long 0, 0                             # 152 CodeIntegrity: CatalogOffset, Reserved
    .quad __guard_iat_table                # 160 GuardAddressTakenIatEntryTable
    .quad __guard_iat_count                # 168 GuardAddressTakenIatEntryCount
    .quad __guard_longjmp_table            # 176 GuardLongJumpTargetTable
    .quad __guard_longjmp_count            # 184 GuardLongJumpTargetCount

    .section .00cfg,"dr"
    .globl __guard_check_icall_fptr
    .globl __guard_dispatch_icall_fptr
    .p2align 3
__guard_check_icall_fptr:
    .quad )" TAVMOOR_GUARD_CHECK R"(
__guard_dispatch_icall_fptr:
    .quad )" TAVMOOR_GUARD_DISPATCH R"(

    .data
    .globl __stack_chk_guard
    .p2align 3
__stack_chk_guard:
    .quad 0x2B992DDFA232                   # the default the loader replaces

    .text
    .globl __stack_chk_fail
    .globl __chk_fail
    .p2align 4
__stack_chk_fail:
    movl $2, %ecx                          # FAST_FAIL_STACK_COOKIE_CHECK_FAILURE
    int $0x29
    ud2
    .p2align 4
__chk_fail:
    movl $8, %ecx                          # FAST_FAIL_RANGE_CHECK_FAILURE
    int $0x29
    ud2
    .p2align 4
tavmoor_guard_check_nothing:
    ret
    .p2align 4
tavmoor_guard_dispatch_unchecked:
    jmp *%rax
)");
// clang-format on
