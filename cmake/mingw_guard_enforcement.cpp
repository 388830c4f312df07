// Clang for MinGW, test builds only (TAVMOOR_ENFORCE_CFG, cmake/hardening.cmake):
// Control Flow Guard's check as Windows makes it, for a loader that does not
// make it (Wine leaves the image's own pointers in place, and they accept
// every target). cmake/mingw_load_config.cpp points the load configuration's
// check and dispatch pointers here in those builds; the release never links
// this file.
//
// An indirect call to an address inside this image that is not in the
// image's table of call targets (GuardCFFunctionTable) ends the process at
// once: a line on the standard error and for a debugger, then __fastfail
// with FAST_FAIL_GUARD_ICALL_CHECK_FAILURE, as Windows does (exit code
// STATUS_STACK_BUFFER_OVERRUN). A target outside the image (a system DLL)
// passes: Windows checks those against that DLL's own table.
//
// The check may run before the C++ runtime has started (a constructor or a
// TLS callback that calls through a pointer): it reads the image's headers
// where the loader mapped them (__ImageBase), keeps no state, allocates
// nothing and calls nothing of the C or C++ runtime, only kernel32 when it
// fails, whose imports the loader resolved before any code ran. It makes no
// indirect call of its own (calls to imports are not checked).
#include <windows.h>

#include <cstddef>
#include <cstdint>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr unsigned kFastFailGuardIcallCheckFailure = 10;
// GuardFlags: the size of each entry's metadata after its 4-byte RVA, and
// the metadata bit of a target that may not be called indirectly.
constexpr DWORD kStrideMask = 0xF0000000;
constexpr unsigned kStrideShift = 28;
constexpr std::uint8_t kSuppressed = 0x01;

struct Table {
    const std::uint8_t* entries = nullptr;
    std::uint64_t count = 0;
    std::size_t stride = 4;
};

const IMAGE_NT_HEADERS64& ntHeaders() {
    const auto* image = reinterpret_cast<const std::uint8_t*>(&__ImageBase);
    return *reinterpret_cast<const IMAGE_NT_HEADERS64*>(image + __ImageBase.e_lfanew);
}

template <typename Number>
Number fieldAt(const std::uint8_t* at) {
    Number value;
    __builtin_memcpy(&value, at, sizeof value);
    return value;
}

// The load configuration's fields (its 64-bit layout): the table, its count
// and the guard flags, when the configuration is large enough to hold them.
Table guardTable() {
    constexpr std::uint32_t kTableField = 128;
    constexpr std::uint32_t kCountField = 136;
    constexpr std::uint32_t kFlagsField = 144;
    const auto* image = reinterpret_cast<const std::uint8_t*>(&__ImageBase);
    const IMAGE_DATA_DIRECTORY& directory = ntHeaders().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    if (directory.VirtualAddress == 0) {
        return {};
    }
    const std::uint8_t* config = image + directory.VirtualAddress;
    if (fieldAt<std::uint32_t>(config) < kFlagsField + 4) {
        return {};
    }
    const auto flags = fieldAt<std::uint32_t>(config + kFlagsField);
    return {reinterpret_cast<const std::uint8_t*>(fieldAt<std::uint64_t>(config + kTableField)),
            fieldAt<std::uint64_t>(config + kCountField), 4 + ((flags & kStrideMask) >> kStrideShift)};
}

std::uint32_t rvaAt(const Table& table, std::uint64_t index) {
    const std::uint8_t* entry = table.entries + index * table.stride;
    return static_cast<std::uint32_t>(entry[0] | entry[1] << 8 | entry[2] << 16 | std::uint32_t{entry[3]} << 24);
}

// Whether the table lists the RVA as a target that may be called. The linker
// writes the table sorted by RVA.
bool listed(const Table& table, std::uint32_t rva) {
    std::uint64_t low = 0;
    std::uint64_t high = table.count;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        const std::uint32_t found = rvaAt(table, middle);
        if (found == rva) {
            return table.stride == 4 || (table.entries[middle * table.stride + 4] & kSuppressed) == 0;
        }
        if (found < rva) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return false;
}

// Appends `value` as 0x and hexadecimal digits.
char* appendHex(char* out, std::uint64_t value) {
    *out++ = '0';
    *out++ = 'x';
    int shift = 60;
    while (shift > 0 && (value >> shift & 0xF) == 0) {
        shift -= 4;
    }
    for (; shift >= 0; shift -= 4) {
        *out++ = "0123456789ABCDEF"[value >> shift & 0xF];
    }
    return out;
}

char* appendText(char* out, const char* text) {
    while (*text != '\0') {
        *out++ = *text++;
    }
    return out;
}

[[noreturn]] void refuse(std::uintptr_t target, std::uint32_t rva) {
    char line[160];
    char* end = appendText(line, "Control Flow Guard: indirect call to ");
    end = appendHex(end, target);
    end = appendText(end, " (image + ");
    end = appendHex(end, rva);
    end = appendText(end, "), which is not in the image's table of call targets\n");
    *end = '\0';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(end - line), &written, nullptr);
    OutputDebugStringA(line);
    // __fastfail: no handler of this process runs.
    asm volatile("int $0x29" : : "c"(kFastFailGuardIcallCheckFailure));
    __builtin_unreachable();
}

} // namespace

// Returns when the target may be called; ends the process otherwise. Called
// by the two stubs below with every argument register saved.
extern "C" void tavmoor_guard_check_target(std::uintptr_t target) {
    const auto base = reinterpret_cast<std::uintptr_t>(&__ImageBase);
    if (target - base >= ntHeaders().OptionalHeader.SizeOfImage) {
        return; // another image's target
    }
    const auto rva = static_cast<std::uint32_t>(target - base);
    if (!listed(guardTable(), rva)) {
        refuse(target, rva);
    }
}

// The pointers' two forms: the check (target in RCX, which the caller then
// calls) and the dispatch (target in RAX, jumped to with the call's
// arguments untouched). Both keep every register an argument or the target
// travels in: RCX, RDX, R8, R9, RAX and XMM0 to XMM5. The unwind directives
// let an exception raised in the check walk through them.
// clang-format off
asm(R"(
    .text
    .globl tavmoor_guard_check_enforced
    .globl tavmoor_guard_dispatch_enforced
    .p2align 4
    .seh_proc tavmoor_guard_check_enforced
tavmoor_guard_check_enforced:
    pushq %rcx
    .seh_pushreg %rcx
    pushq %rdx
    .seh_pushreg %rdx
    pushq %r8
    .seh_pushreg %r8
    pushq %r9
    .seh_pushreg %r9
    pushq %rax
    .seh_pushreg %rax
    subq $128, %rsp
    .seh_stackalloc 128
    .seh_endprologue
    movups %xmm0, 32(%rsp)
    movups %xmm1, 48(%rsp)
    movups %xmm2, 64(%rsp)
    movups %xmm3, 80(%rsp)
    movups %xmm4, 96(%rsp)
    movups %xmm5, 112(%rsp)
    callq tavmoor_guard_check_target       # RCX holds the target already
    movups 32(%rsp), %xmm0
    movups 48(%rsp), %xmm1
    movups 64(%rsp), %xmm2
    movups 80(%rsp), %xmm3
    movups 96(%rsp), %xmm4
    movups 112(%rsp), %xmm5
    addq $128, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rdx
    popq %rcx
    retq
    .seh_endproc

    .p2align 4
    .seh_proc tavmoor_guard_dispatch_enforced
tavmoor_guard_dispatch_enforced:
    pushq %rcx
    .seh_pushreg %rcx
    pushq %rdx
    .seh_pushreg %rdx
    pushq %r8
    .seh_pushreg %r8
    pushq %r9
    .seh_pushreg %r9
    pushq %rax
    .seh_pushreg %rax
    subq $128, %rsp
    .seh_stackalloc 128
    .seh_endprologue
    movups %xmm0, 32(%rsp)
    movups %xmm1, 48(%rsp)
    movups %xmm2, 64(%rsp)
    movups %xmm3, 80(%rsp)
    movups %xmm4, 96(%rsp)
    movups %xmm5, 112(%rsp)
    movq %rax, %rcx
    callq tavmoor_guard_check_target
    movups 32(%rsp), %xmm0
    movups 48(%rsp), %xmm1
    movups 64(%rsp), %xmm2
    movups 80(%rsp), %xmm3
    movups 96(%rsp), %xmm4
    movups 112(%rsp), %xmm5
    addq $128, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rdx
    popq %rcx
    jmpq *%rax
    .seh_endproc
)");
// clang-format on
