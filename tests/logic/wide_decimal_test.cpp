// Whole numbers written as wide decimal text, for trace lines and file names.
#include "base/wide_decimal.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tavmoor::base {
namespace {

TEST(WideDecimal, WritesEveryDigitMostSignificantFirst) {
    const std::pair<unsigned long long, std::wstring> cases[] = {
        {0, L"0"},
        {7, L"7"},
        {10, L"10"},
        {1314, L"1314"},
        {4294967295ull, L"4294967295"},
        {18446744073709551615ull, L"18446744073709551615"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(wideDecimal(value), text) << "for " << value;
    }
}

} // namespace
} // namespace tavmoor::base
