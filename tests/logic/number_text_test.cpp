// The number reading of the fields' texts: full-width forms made half-width,
// the decimal grammar of a number, and whole numbers with their sign.
#include "schedule/number_text.h"
#include "support/number_cases.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace tavmoor::schedule {
namespace {

using testing_numbers::kFullWidth24;
using testing_numbers::kIdeographicSpace;

struct HalfWidthCase {
    std::string gbk;
    std::string expected;
};

TEST(HalfWidth, MapsFullWidthFormsAndKeepsOtherCharacters) {
    // clang-format off
    const std::vector<HalfWidthCase> cases{
        {"ab 1-+.", "ab 1-+."},
        {kFullWidth24, "24"},
        {"\xA3\xA1", "!"},                  // first full-width form
        {"\xA3\xFE", "~"},                  // last full-width form
        {"\xA3\xAE\xA3\xAB\xA3\xAD", ".+-"},
        {"\xA3\xC5\xA3\xE5", "Ee"},
        {kIdeographicSpace, " "},
        {"\xA1\xAB", "~"},                  // ～
        {"\xA1\xEE\xA1\xEF", "**"},
        {"\xB1\xE0\xBC\xAD", "\xB1\xE0\xBC\xAD"},  // 编辑: kept whole
        {"\xA3\xA0", "\xA3\xA0"},           // not a full-width form
        {"\xA1\xA2", "\xA1\xA2"},           // 、 kept whole
        {"\xB0" "1", "\xB0" "1"},           // a lead byte takes the next byte as its trail
        {"12\xB0", "12"},                   // a lead byte with nothing after it is dropped
        {std::string{"1\0" "2", 3}, "1"},   // the text ends at a zero byte
        {std::string{"\xB0\0" "5", 3}, ""}, // a lead byte before the zero is dropped
        {"", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gbk);
        EXPECT_EQ(halfWidth(c.gbk), c.expected);
    }
}

TEST(TextToNumber, ReadsTheDecimalGrammar) {
    for (const auto& c : testing_numbers::numberCases()) {
        SCOPED_TRACE(c.gbk);
        EXPECT_DOUBLE_EQ(textToNumber(c.gbk), c.expected);
    }
}

// How many doubles lie between two finite doubles of the same sign.
std::uint64_t ulpsApart(double a, double b) {
    const auto x = std::bit_cast<std::uint64_t>(std::fabs(a));
    const auto y = std::bit_cast<std::uint64_t>(std::fabs(b));
    return x > y ? x - y : y - x;
}

// A decimal number as a person might type one: up to 25 digits before and
// after the point, and an exponent from -40 to 40 now and then.
std::string drawnDecimal(std::mt19937_64& random) {
    std::uniform_int_distribution<int> length(0, 25);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text;
    for (int n = length(random); n > 0; --n) {
        text += static_cast<char>('0' + digit(random));
    }
    text += '.';
    for (int n = length(random); n > 0; --n) {
        text += static_cast<char>('0' + digit(random));
    }
    if (text == ".") {
        text = "7.";
    }
    if (digit(random) < 3) {
        text += 'e' + std::to_string(std::uniform_int_distribution<int>(-40, 40)(random));
    }
    return text;
}

// The reference is the host's C library in its "C" locale, whose strtod is
// correctly rounded: the reading may differ from it by a few units in the
// last place, a part in 10^15, far below the fields' allowance of 1e-7.
TEST(TextToNumber, LongDigitStringsReadWithinAFewUnitsInTheLastPlace) {
    std::mt19937_64 random{20261214};
    for (int i = 0; i < 20000; ++i) {
        const std::string text = drawnDecimal(random);
        SCOPED_TRACE(text);
        const double expected = std::strtod(text.c_str(), nullptr);
        const double read = textToNumber(text);
        if (expected == 0.0) {
            EXPECT_EQ(read, 0.0);
        } else {
            EXPECT_LE(ulpsApart(read, expected), 4u) << "read " << read << ", expected " << expected;
        }
    }
}

} // namespace
} // namespace tavmoor::schedule
