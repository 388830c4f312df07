/*
 * Collects the decimal digits lowest first, then reverses them: 1314 gathers "4131" and returns
 * "1314".
 */
#include "base/wide_decimal.h"

#include <algorithm>

namespace tavmoor::base {

std::wstring wideDecimal(unsigned long long value) {
    std::wstring digits;
    // Runs at least once, so zero gives "0".
    do {
        digits += static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace tavmoor::base
