// Helper of control_flow_guard_test.cpp: makes one indirect call, as the
// program's code does, and says so if it lives on:
//   guard_probe listed          calls a function whose address the code takes
//                               (in the image's table of call targets)
//   guard_probe unlisted        calls a function of this image the table
//                               leaves out (its address comes from data the
//                               compiler does not see as code's)
//   guard_probe early-listed    the same two calls from a TLS callback, which
//   guard_probe early-unlisted  the loader runs before the C runtime starts
// Prints "called" after the call and "survived" at the end of main, and exits
// with 0, when nothing stopped it.
#include <windows.h>

#include <cstdio>
#include <cstring>

extern "C" {
// Defined in assembly below, with its address in data: no C++ code takes it,
// so the compiler lists it nowhere and the linker leaves it out of the table.
int tavmoor_probe_unlisted();
extern int (*const tavmoor_probe_unlisted_slot)();
}

// clang-format off
asm(R"(
    .text
    .globl tavmoor_probe_unlisted
    .p2align 4
tavmoor_probe_unlisted:
    movl $7, %eax
    retq

    .section .rdata,"dr"
    .globl tavmoor_probe_unlisted_slot
    .p2align 3
tavmoor_probe_unlisted_slot:
    .quad tavmoor_probe_unlisted
)");
// clang-format on

namespace {

[[gnu::noinline]] int listedTarget() { return 7; }

// The pointer passes through a volatile, so the call stays indirect.
int (*volatile chosen)() = nullptr;

void say(const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

bool callChosen(bool unlisted) {
    chosen = unlisted ? tavmoor_probe_unlisted_slot : &listedTarget;
    const bool answered = chosen() == 7;
    say(answered ? "called\n" : "wrong answer\n");
    return answered;
}

// The mode the command line ends with (no C runtime needed).
bool commandEndsWith(const char* mode) {
    const char* line = GetCommandLineA();
    const std::size_t lineLength = std::strlen(line);
    const std::size_t modeLength = std::strlen(mode);
    return lineLength > modeLength && line[lineLength - modeLength - 1] == ' ' &&
           std::strcmp(line + lineLength - modeLength, mode) == 0;
}

void NTAPI earlyCall(PVOID, DWORD reason, PVOID) {
    if (reason != DLL_PROCESS_ATTACH) {
        return;
    }
    if (commandEndsWith("early-listed")) {
        callChosen(false);
    } else if (commandEndsWith("early-unlisted")) {
        callChosen(true);
    }
}

} // namespace

// The loader calls it for the process before the executable's entry point.
extern "C" const PIMAGE_TLS_CALLBACK tavmoor_probe_tls_callback [[gnu::section(".CRT$XLB"), gnu::used]] = earlyCall;

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const char* mode = argv[1];
    if (std::strcmp(mode, "listed") == 0 || std::strcmp(mode, "unlisted") == 0) {
        if (!callChosen(std::strcmp(mode, "unlisted") == 0)) {
            return 3;
        }
    } else if (std::strcmp(mode, "early-listed") != 0 && std::strcmp(mode, "early-unlisted") != 0) {
        return 2;
    }
    std::printf("survived\n");
    return 0;
}
