// Blocks of pages of their own: what is written to a block reads back until
// it is given back, blocks alive at once do not overlap, an .ico file's copy
// keeps its bytes through copies and moves, and any two allocators compare
// equal.
#include "toolkit/layout.h"
#include "toolkit/page_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace tavmoor::toolkit {
namespace {

// 0 still gets a block; a page less one, a page, a page and one more; the
// program icon's file; 16 MB.
constexpr std::array<std::size_t, 8> kSizes{0, 1, 4095, 4096, 4097, 65536, 99678, std::size_t{16} << 20};

// Each block's own pattern, so a block that shared bytes with another would
// read back the other's.
std::uint8_t patternByte(std::size_t block, std::size_t at) {
    return static_cast<std::uint8_t>((at * 131 + at / 251 + block * 29 + 7) & 0xff);
}

struct Block {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

TEST(PageAllocator, EveryByteWrittenReadsBackWhileBlocksOfEverySizeAreAliveAtOnce) {
    PageAllocator<std::uint8_t> allocator;
    std::vector<Block> blocks;
    for (const std::size_t size : kSizes) {
        blocks.push_back({allocator.allocate(size), size});
        ASSERT_NE(blocks.back().bytes, nullptr) << "no block of " << size << " bytes";
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        for (std::size_t at = 0; at < blocks[b].size; ++at) {
            blocks[b].bytes[at] = patternByte(b, at);
        }
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::span<const std::uint8_t> block(blocks[b].bytes, blocks[b].size);
        std::size_t wrong = 0;
        for (std::size_t at = 0; at < block.size() && wrong == 0; ++at) {
            wrong = block[at] == patternByte(b, at) ? 0 : at + 1;
        }
        EXPECT_EQ(wrong, 0u) << "the block of " << block.size() << " bytes reads back wrong at offset " << wrong - 1;
    }
    for (const Block& block : blocks) {
        allocator.deallocate(block.bytes, block.size);
    }
}

TEST(PageAllocator, BlocksAreAlignedForEveryFundamentalType) {
    PageAllocator<std::max_align_t> allocator;
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        std::max_align_t* block = allocator.allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size << " elements";
        allocator.deallocate(block, size);
    }
}

TEST(PageAllocator, ACountWhoseBytesOverflowIsRefusedNotWrappedRound) {
    PageAllocator<std::uint32_t> allocator;
    // Four bytes each: the byte count wraps round to 4 without the check.
    const std::size_t count = std::numeric_limits<std::size_t>::max() / 4 + 2;
    EXPECT_THROW(static_cast<void>(allocator.allocate(count)), std::bad_array_new_length);
}

TEST(PageAllocator, AnyTwoCompareEqualWhateverTheirElementType) {
    const PageAllocator<std::uint8_t> bytes;
    const PageAllocator<std::uint8_t> otherBytes;
    const PageAllocator<std::uint64_t> words(bytes);
    EXPECT_TRUE(bytes == otherBytes);
    EXPECT_TRUE(bytes == words);
    EXPECT_TRUE(words == bytes);
    EXPECT_FALSE(bytes != words);
}

TEST(IcoFile, ACopyKeepsItsBytesWhenCopiedAndMoved) {
    std::vector<std::uint8_t> original(99678);
    for (std::size_t at = 0; at < original.size(); ++at) {
        original[at] = patternByte(0, at);
    }
    IcoFile copy(original.begin(), original.end());
    const IcoFile second = copy;
    ASSERT_EQ(copy.size(), original.size());
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), original.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), original.begin()));
    EXPECT_NE(copy.data(), second.data());
    const IcoFile moved = std::move(copy);
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), original.begin())) << "a moved copy keeps its bytes";
}

} // namespace
} // namespace tavmoor::toolkit
