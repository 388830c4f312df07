// Whole numbers written in decimal digits as wide text, for trace lines and
// file names. Written by hand: the C runtime's formatting would bring its
// whole printf into the executable for two numbers.
#pragma once

#include <string>

namespace tavmoor::base {

// "0", "1314", "18446744073709551615".
std::wstring wideDecimal(unsigned long long value);

} // namespace tavmoor::base
