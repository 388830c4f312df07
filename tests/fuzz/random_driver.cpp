// Runs the fuzz target on random inputs where libFuzzer is not at hand (GCC
// with AddressSanitizer): mutations of small valid .ico files and of the
// program icon, plus plain random bytes. Each input is copied into a buffer of
// exactly its size, so a read past its end is caught.
//   tavmoor_ico_fuzz [seconds=10] [seed=random] [program icon file]
#include "support/le_bytes.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

// Defined by the fuzz target in ico_fuzz.cpp; main here plays the part of libFuzzer's driver and
// calls it directly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using tavmoor::testing_bytes::Bytes;
using tavmoor::testing_bytes::put16;
using tavmoor::testing_bytes::put32;

// A valid file of `count` small images with bitmap headers.
Bytes smallIco(unsigned count, std::mt19937& random) {
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, count);
    // The first image's data starts after the 6-byte header and one 16-byte directory entry per
    // image, e.g. 2 images give offset 38.
    std::uint32_t offset = 6 + 16 * count;
    std::vector<std::uint32_t> sizes;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t side = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 64)(random));
        // Each image is 40 to 103 bytes, so the 12 header bytes written below always fit.
        const std::uint32_t bytes = 40 + random() % 64;
        out.insert(out.end(), {side, side, static_cast<std::uint8_t>(random() % 2 ? 16 : 0), 0});
        put16(out, 1);
        put16(out, random() % 2 ? 4 : 32);
        put32(out, bytes);
        put32(out, offset);
        offset += bytes;
        sizes.push_back(bytes);
    }
    for (const std::uint32_t bytes : sizes) {
        Bytes image;
        // A bitmap header of 16 by 32 pixels, whatever side the directory entry gives; resize
        // fills the rest with 0x55.
        put32(image, 40);
        put32(image, 16);
        put32(image, 32);
        image.resize(bytes, 0x55);
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

// Values at the limits of 8-, 16- and 32-bit fields and their signed halves, which mutate writes
// over 2 or 4 bytes.
constexpr std::uint32_t kInteresting[] = {0,    1,     2,      15,         16,         40,         0x7F,      0x80,
                                          0xFF, 0x100, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};

void mutate(Bytes& input, std::mt19937& random) {
    // One to eight edits; the loop stops once a truncation empties the input, since random() %
    // input.size() would then divide by zero.
    const int steps = 1 + static_cast<int>(random() % 8);
    for (int s = 0; s < steps && !input.empty(); ++s) {
        const std::size_t at = random() % input.size();
        switch (random() % 5) {
        case 0: input[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
        case 1: input[at] = static_cast<std::uint8_t>(random()); break;
        case 2: { // an interesting little-endian value over 2 or 4 bytes
            const std::uint32_t value = kInteresting[random() % std::size(kInteresting)];
            const std::size_t width = random() % 2 ? 2 : 4;
            // Near the end the value is cut short, and the input does not grow.
            for (std::size_t i = 0; i < width && at + i < input.size(); ++i) {
                input[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
            }
            break;
        }
        // at is below the size, so this always shortens the input, possibly to nothing.
        case 3: input.resize(at); break;
        default:
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    // Printed at the end, so a run can repeat the same inputs by passing this seed.
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    std::vector<Bytes> seeds;
    if (argc > 3) {
        std::ifstream file(argv[3], std::ios::binary);
        // A file that cannot be opened gives an empty seed, which mutate leaves as it is.
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::mt19937 random(seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    unsigned long runs = 0;
    while (std::chrono::steady_clock::now() < until) {
        // The clock is checked only every 64 inputs, so a run can go a little past its time.
        for (int batch = 0; batch < 64; ++batch, ++runs) {
            Bytes input;
            // Kind 0 is random bytes, kind 1 the program icon when given, and every other case a
            // small valid .ico.
            const auto kind = random() % 8;
            if (kind == 0) {
                input.resize(random() % 128);
                for (auto& b : input) {
                    b = static_cast<std::uint8_t>(random());
                }
            } else if (kind == 1 && !seeds.empty()) {
                input = seeds[random() % seeds.size()];
            } else {
                input = smallIco(random() % 5, random);
            }
            mutate(input, random);
            // Exactly the input's size, so the first byte past the end lies outside the allocation
            // and AddressSanitizer reports any read of it.
            auto exact = std::make_unique<std::uint8_t[]>(input.size());
            std::copy(input.begin(), input.end(), exact.get());
            LLVMFuzzerTestOneInput(exact.get(), input.size());
        }
    }
    std::printf("%lu inputs in %.0f s, seed %u\n", runs, seconds, seed);
    return 0;
}
