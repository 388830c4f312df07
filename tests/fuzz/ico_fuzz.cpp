// Fuzz target of the .ico reading: any bytes in, no crash and no read outside
// the input. Every byte of every image span handed back is read, so a span
// that pointed outside the input would be caught by AddressSanitizer.
//
// With libFuzzer (clang), from the repository's root:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc
//     tests/fuzz/ico_fuzz.cpp src/toolkit/ico.cpp src/toolkit/tray/tray.cpp -o ico_fuzz
//   ./ico_fuzz -max_total_time=600 -max_len=4096 src/layouts
// Without it, random_driver.cpp runs the same target (a CTest test does).
#include "toolkit/ico.h"
#include "toolkit/tray/tray.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

volatile unsigned sink;

void touch(std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    for (const std::uint8_t b : bytes) {
        sum += b;
    }
    sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavmoor::toolkit;
    const std::span<const std::uint8_t> file(data, size);
    const auto images = parseIco(file);
    for (const IcoImage& image : images) {
        touch(image.data);
        (void)dibSize(image.data);
    }
    for (const int wanted : {16, 32, 48, 256}) {
        if (const IcoImage* chosen = chooseTrayImage(images, wanted)) {
            touch(chosen->data);
        }
        if (const IcoImage* chosen = chooseWindowImage(images, wanted)) {
            touch(chosen->data);
        }
    }
    for (const int wanted : kTrayWidths) {
        if (const auto image = trayImage(file, wanted)) {
            touch(image->data);
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tip = trayTooltip(text);
    sink = static_cast<unsigned>(tip.size());
    return 0;
}
