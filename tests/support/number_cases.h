// The number reading's cases, shared by the tests that run them natively and
// under a C runtime locale that writes decimals with a comma: each text and
// what the reading, or the range check, makes of it.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace tavmoor::testing_numbers {

// Full-width forms in GBK: ０ is A3 B0, so digit d is A3 (B0 + d).
inline const std::string kFullWidth24 = "\xA3\xB2\xA3\xB4";
inline const std::string kIdeographicSpace = "\xA1\xA1";

struct NumberCase {
    std::string gbk;
    double expected;
};

inline std::vector<NumberCase> numberCases() {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // clang-format off
    return {
        {"12", 12},
        {"23.5", 23.5},
        {"-3", -3},
        {"+7", 7},
        {" \t\r\n\v\f12", 12},
        {kIdeographicSpace + "8", 8},
        {kFullWidth24, 24},
        {"\xA3\xB2\xA3\xAE\xA3\xB5", 2.5},   // ２．５
        {"\xA3\xAD\xA3\xB3", -3},            // －３
        {".5", 0.5},
        {"5.", 5},
        {"1e2", 100},
        {"1E2", 100},
        {"1.5d2", 150},
        {"1.5D-2", 0.015},
        {"2e+1", 20},
        {"000000000000000000000000012", 12},
        {"0." + std::string(300, '0') + "1e300", 0.1},
        // The number stops at the first character that does not fit.
        {"12abc", 12},
        {"12 34", 12},
        {"1.2.3", 1.2},
        {"1e", 1},
        {"1e+", 1},
        {"1dx", 1},
        {"7" + kIdeographicSpace, 7},
        // No number at all reads as 0.
        {"", 0},
        {"abc", 0},
        {".", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"e5", 0},
        {"\xA1\xAB" "5", 0},                 // ～5
        // Not in the grammar: hexadecimal, infinity and NaN spellings.
        {"0x1A", 0},
        {"inf", 0},
        {"-infinity", 0},
        {"nan", 0},
        // A comma is no decimal point, whatever the locale writes.
        {"23,5", 23},
        {"\xA3\xB2\xA3\xB3\xA3\xAC\xA3\xB5", 23},  // ２３，５
        // Beyond the range of a double.
        {"1e999", kInfinity},
        {"-1e999", -kInfinity},
        {"1" + std::string(400, '0'), kInfinity},
        {"1e99999999999999999999999", kInfinity},
        {"1e-999", 0},
        {"0." + std::string(400, '0') + "1", 0},
        {"0e999999", 0},
    };
    // clang-format on
}

struct RangeCase {
    std::string gbk;
    double bound;
    bool rejected;
};

inline std::vector<RangeCase> rangeCases() {
    // clang-format off
    return {
        {"24", 24, true},
        {"24.0", 24, true},
        {"24.5", 24, true},
        {"1e2", 24, true},
        {kFullWidth24, 24, true},
        {"23.9999999", 24, true},
        {"1e999", 24, true},
        {"23.9999998", 24, false},
        {"23.5", 24, false},
        {"23", 24, false},
        {"-3", 24, false},
        {"-0.5", 24, false},
        {"-0", 24, false},
        {"-1e999", 24, false},
        {"abc", 24, false},
        {"", 24, false},
        {"0x1A", 24, false},
        {"inf", 24, false},
        {"60", 60, true},
        {"60.5", 60, true},
        {"59.9999999", 60, true},
        {"59.9999998", 60, false},
        {"59", 60, false},
        {"-5", 60, false},
        {"-0.5", 60, false},
    };
    // clang-format on
}

} // namespace tavmoor::testing_numbers
