// Checks a 64-bit Windows executable's hardening from its headers (see
// pe_hardening.h) and prints one line per check:
//   tavmoor_check_hardening Tavmoor.exe
// Exit status: 0 when every check passes, 1 when any fails, 2 when the file
// cannot be read.
#include "pe_hardening.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s EXECUTABLE\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 2;
    }
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool allPassed = true;
    for (const auto& check : tavmoor::tools::checkHardening(image)) {
        std::printf("%s  %s: %s\n", check.passed ? "pass" : "FAIL", check.rule.c_str(), check.found.c_str());
        allPassed = allPassed && check.passed;
    }
    return allPassed ? 0 : 1;
}
