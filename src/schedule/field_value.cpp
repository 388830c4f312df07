// The one reading of a time field, shared by the range check and the triggers.
#include "schedule/field_value.h"

#include "schedule/number_text.h"

#include <cmath>
#include <optional>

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

// The whole part; every number below 0 (down to -infinity) is -1, a time no
// field can set: "-0.5" is no hour 0, though its whole part is. "-0" is 0.
int wholePart(double value) { return value < 0.0 ? -1 : static_cast<int>(std::trunc(value)); }

} // namespace

bool outOfRange(double value, double bound) { return value >= bound - kAllowance - kRoundingSlack; }

FieldValue fieldValue(std::string_view gbk, double bound) {
    const std::optional<double> written = writtenNumber(gbk);
    const double value = written.value_or(0.0);
    if (outOfRange(value, bound)) {
        return {written.has_value(), false, 0};
    }
    return {written.has_value(), true, wholePart(value)};
}

} // namespace tavmoor::schedule
