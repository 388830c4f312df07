// The number reading of the fields' texts: full-width forms made half-width,
// the decimal grammar of a number, and whole numbers with their sign.
#include "schedule/number_text.h"
#include "support/number_cases.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tavmoor::schedule
