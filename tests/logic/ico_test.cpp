// The .ico reading: the committed program icon byte by byte, the directory
// and images read from it, any damaged copy refused, and the image chosen for
// the tray and for a window.
#include "icon_art.h"
#include "layouts/layouts.h"
#include "support/le_bytes.h"
#include "toolkit/ico.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tavmoor {
namespace {

using testing_bytes::Bytes;
using testing_bytes::put16;
using testing_bytes::put32;
using toolkit::chooseTrayImage;
using toolkit::chooseWindowImage;
using toolkit::dibSize;
using toolkit::DibSize;
using toolkit::IcoImage;
using toolkit::parseIco;

// 99678 = 86 bytes of header and directory plus the five images (67624 + 16936 + 9640 + 4264 +
// 1128). Each image is a 40-byte header, four bytes per pixel, and a one-bit mask whose rows are
// padded to four bytes.
constexpr std::size_t kProgramIconBytes = 99678;
// This is directory order, largest first, which every loop below indexes by entry number.
constexpr std::array<int, 5> kProgramIconSides{128, 64, 48, 32, 16};

// Little-endian readers. Each byte is promoted to int before shifting, so le16 combines two bytes
// and le32 combines two halves.
std::uint32_t le16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// --- The committed program icon -------------------------------------------

TEST(ProgramIcon, HeaderAndDirectoryLayout) {
    // The span views the bytes held by file, so file must outlive every subspan taken from icon.
    const auto file = layouts::programIcon();
    const std::span<const std::uint8_t> icon = file;
    ASSERT_EQ(icon.size(), kProgramIconBytes);
    EXPECT_EQ(le16(icon, 0), 0u); // reserved
    EXPECT_EQ(le16(icon, 2), 1u); // icon
    ASSERT_EQ(le16(icon, 4), 5u);
    // The first image sits right after the 6-byte header and five 16-byte directory entries, at
    // offset 86.
    std::uint32_t expectedOffset = 6 + 5 * 16;
    for (std::size_t i = 0; i < kProgramIconSides.size(); ++i) {
        SCOPED_TRACE(i);
        const auto entry = icon.subspan(6 + 16 * i, 16);
        const auto side = static_cast<std::uint32_t>(kProgramIconSides[i]);
        EXPECT_EQ(entry[0], side);
        EXPECT_EQ(entry[1], side);
        EXPECT_EQ(entry[2], 0u); // colour count
        EXPECT_EQ(entry[3], 0u);
        EXPECT_EQ(le16(entry, 4), 1u);  // planes
        EXPECT_EQ(le16(entry, 6), 32u); // bit count
        // Each mask row is one bit per pixel rounded up to a whole 32-bit word. For example, side
        // 48 gives (48 + 31) / 32 = 2 words, which is 8 bytes.
        const std::uint32_t maskRow = (side + 31) / 32 * 4;
        EXPECT_EQ(le32(entry, 8), 40 + side * side * 4 + maskRow * side);
        EXPECT_EQ(le32(entry, 12), expectedOffset) << "images are stored back to back in directory order";
        // Each image must start where the previous one ended. After the loop the running offset
        // must equal the file size, so there is no gap and no trailing byte.
        expectedOffset = le32(entry, 12) + le32(entry, 8);
    }
    EXPECT_EQ(expectedOffset, kProgramIconBytes);
}

TEST(ProgramIcon, ImagesAreUncompressed32BitDibsWithMatchingMasks) {
    const auto icon = layouts::programIcon();
    const auto images = parseIco(icon);
    ASSERT_EQ(images.size(), kProgramIconSides.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const auto side = static_cast<std::uint32_t>(kProgramIconSides[i]);
        const auto dib = images[i].data;
        EXPECT_EQ(le32(dib, 0), 40u); // BITMAPINFOHEADER
        EXPECT_EQ(le32(dib, 4), side);
        // The header's height counts the colour rows and the mask rows together, so it is twice
        // the side.
        EXPECT_EQ(le32(dib, 8), 2 * side);
        EXPECT_EQ(le16(dib, 12), 1u);
        EXPECT_EQ(le16(dib, 14), 32u);
        EXPECT_EQ(le32(dib, 16), 0u); // BI_RGB

        // The colour pixels follow the 40-byte header, and the mask is everything after them, to
        // the end of the image data.
        const auto pixels = dib.subspan(40, side * side * 4);
        const auto mask = dib.subspan(40 + side * side * 4);
        const std::uint32_t maskRow = (side + 31) / 32 * 4;
        // Alpha is the fourth byte of each four-byte pixel, with rows taken in storage order.
        const auto alpha = [&](std::uint32_t row, std::uint32_t column) {
            return pixels[(row * side + column) * 4 + 3];
        };
        const auto maskBit = [&](std::uint32_t row, std::uint32_t column) {
            // Mask bits run from the most significant bit of each byte. For example, column 9 is
            // bit 6 of byte 1 in its row.
            return (mask[row * maskRow + column / 8] >> (7 - column % 8)) & 1;
        };
        std::size_t opaque = 0;
        for (std::uint32_t row = 0; row < side; ++row) {
            for (std::uint32_t column = 0; column < side; ++column) {
                // The mask bit must be set exactly where alpha is 0. Partly transparent pixels
                // keep a clear mask bit.
                ASSERT_EQ(maskBit(row, column), alpha(row, column) == 0 ? 1 : 0) << row << "," << column;
                opaque += alpha(row, column) == 255 ? 1 : 0;
            }
        }
        const std::array<std::array<std::uint32_t, 2>, 4> corners{
            {{0, 0}, {0, side - 1}, {side - 1, 0}, {side - 1, side - 1}}};
        for (const auto& [row, column] : corners) {
            EXPECT_EQ(alpha(row, column), 0) << "corner " << row << "," << column << " is transparent";
        }
        EXPECT_EQ(alpha(side / 2, side / 2), 255);
        // opaque counts only pixels with alpha exactly 255, so partly transparent edge pixels do
        // not count toward the half.
        EXPECT_GT(opaque, side * side / 2) << "the picture fills most of the image";
    }
}

// The drawing tool and the committed file must change together. A byte-for-byte mismatch means one
// was edited without regenerating the other.
TEST(ProgramIcon, IsTheDrawingOfTheIconTool) {
    // Regenerate with: tavmoor_make_icon src/layouts/tavmoor.ico
    const Bytes drawn = tools::programIconFile();
    const auto committed = layouts::programIcon();
    ASSERT_EQ(drawn.size(), committed.size());
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), committed.begin()));
}

TEST(ProgramIcon, ParsesToItsFiveImages) {
    const auto icon = layouts::programIcon();
    const auto images = parseIco(icon);
    ASSERT_EQ(images.size(), 5u);
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const int side = kProgramIconSides[i];
        EXPECT_EQ(images[i].width, side);
        EXPECT_EQ(images[i].height, side);
        EXPECT_EQ(images[i].colourCount, 0);
        EXPECT_EQ(images[i].bitCount, 32);
        // Each image's data must point into the icon's own bytes at the directory's offset, not
        // into a copy.
        EXPECT_EQ(images[i].data.data(), icon.data() + le32(icon, 6 + 16 * i + 12));
        EXPECT_EQ(images[i].data.size(), le32(icon, 6 + 16 * i + 8));
        EXPECT_EQ(dibSize(images[i].data), (DibSize{side, side, 32}));
    }
}

TEST(ProgramIcon, EveryShortenedCopyIsRejected) {
    // The last image ends at the last byte, so no prefix of the file is usable.
    const auto file = layouts::programIcon();
    const std::span<const std::uint8_t> icon = file;
    // Lengths run from 0 up to one byte short of the full file, and each prefix must give an empty
    // result rather than a partial list.
    for (std::size_t length = 0; length < icon.size(); ++length) {
        ASSERT_TRUE(parseIco(icon.first(length)).empty()) << length;
    }
}

// --- parseIco on files built here ------------------------------------------

struct Entry {
    // A width or height of 0 is read as 256, as the first entry in ReadsTheDirectoryEntries shows.
    std::uint8_t width = 32;
    std::uint8_t height = 32;
    std::uint8_t colourCount = 0;
    std::uint16_t bitCount = 32;
    // An unset size or offset makes icoFile fill in the shared data block's size or start, so one
    // entry can be pushed out of bounds while the others stay valid.
    std::optional<std::uint32_t> bytes;  // default: the data given
    std::optional<std::uint32_t> offset; // default: right after the directory
};

Entry image(std::uint8_t width, std::uint8_t height, std::uint8_t colourCount, std::uint16_t bitCount) {
    return {width, height, colourCount, bitCount, std::nullopt, std::nullopt};
}

Entry placed(std::uint32_t offset, std::uint32_t bytes) { return {32, 32, 0, 32, bytes, offset}; }

Entry sized(std::uint32_t bytes) { return {32, 32, 0, 32, bytes, std::nullopt}; }

// An .ico file with the given entries, all pointing at one block of data.
Bytes icoFile(std::vector<Entry> entries, std::uint32_t dataBytes = 8, std::uint16_t type = 1,
              std::uint16_t reserved = 0) {
    // The layout is the reserved word, the type and the entry count, then 16 bytes per entry, then
    // the data bytes numbered 0, 1, 2, ….
    Bytes out;
    put16(out, reserved);
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    // The data starts right after the directory. For example, two entries put it at 6 + 32 = 38.
    const auto dataAt = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        // Each entry holds width, height, colour count and a reserved zero byte, then planes = 1,
        // the bit count, the size and the offset.
        out.insert(out.end(), {e.width, e.height, e.colourCount, 0});
        put16(out, 1);
        put16(out, e.bitCount);
        put32(out, e.bytes.value_or(dataBytes));
        put32(out, e.offset.value_or(dataAt));
    }
    for (std::uint32_t i = 0; i < dataBytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(i));
    }
    // A copy holds exactly size() bytes, so the sanitizer sees any read past the end.
    return Bytes(out);
}

TEST(ParseIco, ReadsTheDirectoryEntries) {
    // With two entries and 8 data bytes the file is 46 bytes long. An offset of 40 with 3 bytes
    // lies inside the shared block.
    Entry second = placed(40, 3);
    second.width = 48;
    second.height = 24;
    const Bytes file = icoFile({image(0, 0, 16, 4), second}, 8);
    const auto images = parseIco(file);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, 256);
    EXPECT_EQ(images[0].height, 256);
    EXPECT_EQ(images[0].colourCount, 16);
    EXPECT_EQ(images[0].bitCount, 4);
    // The first entry defaults to the data right after the directory, at 6 + 2 × 16 = 38.
    EXPECT_EQ(images[0].data.data(), file.data() + 38);
    EXPECT_EQ(images[0].data.size(), 8u);
    EXPECT_EQ(images[1].width, 48);
    EXPECT_EQ(images[1].height, 24);
    EXPECT_EQ(images[1].data.data(), file.data() + 40);
    EXPECT_EQ(images[1].data.size(), 3u);
}

TEST(ParseIco, AcceptsCursorsAndDataEndingAtTheLastByte) {
    // One entry puts the data at 22, so the file is 30 bytes. Type 2 is accepted alongside type 1.
    EXPECT_EQ(parseIco(icoFile({{}}, 8, 2)).size(), 1u);
    EXPECT_EQ(parseIco(icoFile({placed(28, 2)}, 8)).size(), 1u); // 28 + 2 == 30 bytes
    // An empty image that starts exactly at the end of the file is still accepted.
    EXPECT_EQ(parseIco(icoFile({placed(30, 0)}, 8)).size(), 1u);
}

struct GarbageCase {
    const char* what;
    Bytes file;
};

// Lets gtest print a failing case by its description instead of dumping its bytes.
void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.what; }

class ParseIcoGarbage : public ::testing::TestWithParam<GarbageCase> {};

// In the cases below, one entry leaves a 30-byte file. 0xFFFFFFF0 + 0x10 wraps to 0 in 32 bits,
// and 0xFFFFFFF0 + 0x20 wraps to 0x10, so both look as if they fit unless the end is computed
// without that wrap.
TEST_P(ParseIcoGarbage, GivesNoImages) { EXPECT_TRUE(parseIco(GetParam().file).empty()); }

// Returns a fresh buffer of exactly length bytes, so any read past the cut lands outside the
// allocation.
Bytes cutShort(Bytes file, std::size_t length) {
    file.resize(length);
    return Bytes(file);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, ParseIcoGarbage,
    ::testing::Values(
        GarbageCase{"empty", {}},
        GarbageCase{"header cut short", Bytes{0, 0, 1, 0, 1}},
        GarbageCase{"directory cut short", cutShort(icoFile({{}, {}}, 0), 6 + 16 + 15)},
        // The first entry's data lies inside the file, so only the directory
        // check stands between the parser and the missing last byte.
        GarbageCase{"last entry one byte short", cutShort(icoFile({placed(0, 6), placed(0, 6)}, 0), 6 + 16 + 15)},
        GarbageCase{"no images", icoFile({}, 8)},
        GarbageCase{"type 0", icoFile({{}}, 8, 0)},
        GarbageCase{"type 3", icoFile({{}}, 8, 3)},
        GarbageCase{"reserved not 0", icoFile({{}}, 8, 1, 1)},
        GarbageCase{"offset past the end", icoFile({placed(31, 0)}, 8)},
        GarbageCase{"data past the end", icoFile({sized(9)}, 8)},
        GarbageCase{"second entry past the end", icoFile({{}, placed(46, 1)}, 8)},
        GarbageCase{"offset near 4 GiB", icoFile({placed(0xFFFFFFF0, 0x20)}, 8)},
        GarbageCase{"size near 4 GiB", icoFile({sized(0xFFFFFFF0)}, 8)},
        GarbageCase{"offset and size wrapping to 0", icoFile({placed(0xFFFFFFF0, 0x10)}, 8)}),
    [](const ::testing::TestParamInfo<GarbageCase>& info) {
        // gtest parameter names may only contain letters, digits and underscores, so every other
        // character of the description becomes an underscore.
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });
// clang-format on

// --- Choosing an image -------------------------------------------------------

struct ChoiceCase {
    const char* what;
    // The first number is used as both width and height.
    std::vector<std::array<int, 3>> images; // width, colour count, bit count
    int wanted;
    int expected; // index into images; -1 for none
};

// Builds square directory entries with no data, which is all the choosers read.
std::vector<IcoImage> imagesOf(const std::vector<std::array<int, 3>>& table) {
    std::vector<IcoImage> images;
    for (const auto& [width, colours, bits] : table) {
        images.push_back({width, width, colours, bits, {}});
    }
    return images;
}

// The pointer difference is the chosen image's position, so a chosen image must point into this
// same vector.
int indexOf(const std::vector<IcoImage>& images, const IcoImage* chosen) {
    return chosen == nullptr ? -1 : static_cast<int>(chosen - images.data());
}

// The program icon's directory: 128, 64, 48, 32 and 16, all 32-bit, colour count 0.
const std::vector<std::array<int, 3>> kProgramDirectory{
    {128, 0, 32}, {64, 0, 32}, {48, 0, 32}, {32, 0, 32}, {16, 0, 32}};

// A match needs the wanted width and a colour count of 16 or more. A count of 0 does not match, so
// the program icon wanting 32 falls back to the last image, the 16-pixel one, at index 4. An empty
// list gives no image.
TEST(ChooseTrayImage, FirstMatchWithSixteenOrMoreColoursElseTheLast) {
    const std::vector<ChoiceCase> cases{
        {"program icon, wanting 16", kProgramDirectory, 16, 4},
        {"program icon, wanting 32", kProgramDirectory, 32, 4},
        {"16-colour 32-wide image", {{48, 16, 4}, {32, 16, 4}, {16, 0, 32}}, 32, 1},
        {"the first of two matches", {{32, 0, 32}, {32, 16, 4}, {32, 255, 8}}, 32, 1},
        {"fewer than 16 colours never match", {{32, 2, 1}, {16, 0, 32}}, 32, 1},
        {"no match: the last", {{16, 16, 4}, {48, 16, 4}}, 32, 1},
        {"empty", {}, 16, -1},
    };
    for (const auto& c : cases) {
        const auto images = imagesOf(c.images);
        EXPECT_EQ(indexOf(images, chooseTrayImage(images, c.wanted)), c.expected) << c.what;
    }
}

// An exact width wins first, then the smallest wider image, then the widest image. Ties are broken
// by the highest bit count. For example, wanting 40 from 64, 48 and 48 picks the 48 that has 32
// bits, at index 2. Wanting 256 from the program icon falls to the 128-pixel image.
TEST(ChooseWindowImage, ExactWidthElseSmallestWiderElseWidest) {
    const std::vector<ChoiceCase> cases{
        {"program icon, big", kProgramDirectory, 32, 3},
        {"program icon, small", kProgramDirectory, 16, 4},
        {"program icon, 20: smallest wider", kProgramDirectory, 20, 3},
        {"program icon, 40: smallest wider", kProgramDirectory, 40, 2},
        {"program icon, 256: the widest", kProgramDirectory, 256, 0},
        {"program icon, small at 150 %: 24 from 32", kProgramDirectory, 24, 3},
        {"program icon, big at 150 %: 48", kProgramDirectory, 48, 2},
        {"program icon, big at 200 %: 64", kProgramDirectory, 64, 1},
        {"exact, deepest colours", {{32, 16, 4}, {32, 0, 32}, {32, 0, 8}, {16, 0, 32}}, 32, 1},
        {"wider, deepest colours", {{64, 0, 8}, {48, 16, 4}, {48, 0, 32}}, 40, 2},
        {"narrower only, widest", {{16, 0, 32}, {24, 0, 8}, {24, 0, 32}}, 32, 2},
        {"empty", {}, 32, -1},
    };
    for (const auto& c : cases) {
        const auto images = imagesOf(c.images);
        EXPECT_EQ(indexOf(images, chooseWindowImage(images, c.wanted)), c.expected) << c.what;
    }
}

// --- The image's own header --------------------------------------------------

Bytes infoHeader(std::uint32_t size, std::int32_t width, std::int32_t height, std::uint16_t bits) {
    // The header size field is written as given, but the buffer is always 40 bytes, and everything
    // after the bit count is zero.
    Bytes out;
    put32(out, size);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, bits);
    out.resize(40, 0);
    return Bytes(out);
}

TEST(DibSize, ReadsWidthHalfHeightAndBitCount) {
    // The stored height is halved with integer division, so 48 gives 24 and 512 gives 256. A
    // 33-pixel height in the third case gives 16.
    EXPECT_EQ(dibSize(infoHeader(40, 24, 48, 8)), (DibSize{24, 24, 8}));
    EXPECT_EQ(dibSize(infoHeader(124, 256, 512, 32)), (DibSize{256, 256, 32})); // a V5 header
    EXPECT_EQ(dibSize(infoHeader(40, 16, 33, 4)), (DibSize{16, 16, 4}));
}

TEST(DibSize, NoneForShortDataPngOrAnotherHeader) {
    EXPECT_EQ(dibSize({}), std::nullopt);
    EXPECT_EQ(dibSize(cutShort(infoHeader(40, 32, 64, 32), 39)), std::nullopt);
    // A header size of 12 is refused even though 40 bytes are present.
    EXPECT_EQ(dibSize(infoHeader(12, 32, 64, 32)), std::nullopt);
    // A PNG signature padded to 64 bytes must not be read as a bitmap header.
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.resize(64, 0);
    EXPECT_EQ(dibSize(png), std::nullopt);
}

} // namespace
} // namespace tavmoor
