// The one reading of a time field, shared by the range check and the triggers.
#include "schedule/field_value.h"

#include "schedule/number_text.h"

#include <cmath>
#include <string>

namespace tavmoor::schedule {
namespace {

// A value this far below its bound still counts as reaching it.
constexpr double kAllowance = 1e-7;

// The allowance is meant for decimal entries: 23.9999999 (1e-7 below 24) is
// out of range, 23.9999998 is not. In doubles 23.9999999 - 24 comes out as
// -1.00000001e-7, just beyond -1e-7, so writing the test as a difference
// would let it pass. Comparing the value itself against bound - allowance
// compares two roundings of the same decimal number instead, and this slack
// absorbs the last-bit difference either may have: it is over a hundred times
// the spacing of doubles near 60, yet a hundred thousand times smaller than
// the step between 7-decimal entries, so 23.9999998 stays in range.
constexpr double kRoundingSlack = 1e-12;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whether the number reading finds a number at all: after white space and
// a sign, a digit, or a point with a digit after it.
bool holdsNumber(std::string_view gbk) {
    const std::string text = halfWidth(gbk);
    std::size_t pos = 0;
    while (pos < text.size() && isWhiteSpace(text[pos])) {
        ++pos;
    }
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        ++pos;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
    }
    return pos < text.size() && isDigit(text[pos]);
}

// The whole part; every number at or below -1 (down to -infinity) is -1,
// a time no field can set, so the conversion stays defined.
int wholePart(double value) { return value <= -1.0 ? -1 : static_cast<int>(std::trunc(value)); }

} // namespace

bool outOfRange(double value, double bound) { return value >= bound - kAllowance - kRoundingSlack; }

FieldValue fieldValue(std::string_view gbk, double bound) {
    const double value = textToNumber(gbk);
    if (outOfRange(value, bound)) {
        return {holdsNumber(gbk), false, 0};
    }
    return {holdsNumber(gbk), true, wholePart(value)};
}

} // namespace tavmoor::schedule
