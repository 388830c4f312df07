// Helper of stack_protector_test.cpp: overruns a local array, as a bug would,
// and says so if it lives on:
//   overrun_probe stack     writes past the array byte by byte (the canary
//                           catches it when the function returns)
//   overrun_probe fortify   copies too much into it with memcpy (the
//                           _FORTIFY_SOURCE check catches it before the copy)
// Prints "survived" and exits with 0 when nothing stopped it.
#include <cstdio>
#include <cstring>

namespace {

// The count comes from the command line's length, so the compiler cannot see
// the overrun coming and leave the write out.
[[gnu::noinline]] void writePast(std::size_t count) {
    char buffer[8];
    volatile char* bytes = buffer;
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = 'x';
    }
    std::printf("%c\n", buffer[0]);
}

[[gnu::noinline]] void copyPast(std::size_t count) {
    static const char text[64] = "0123456789abcdefghijklmnopqrstuvwxyz";
    char buffer[8];
    std::memcpy(buffer, text, count);
    std::printf("%c\n", buffer[0]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::size_t count = 24 + std::strlen(argv[1]);
    if (std::strcmp(argv[1], "stack") == 0) {
        writePast(count);
    } else if (std::strcmp(argv[1], "fortify") == 0) {
        copyPast(count);
    } else {
        return 2;
    }
    std::printf("survived\n");
    return 0;
}
