// The one reading of the hour and minute fields: the range check, the
// warning and the set minute all take a field's number from here, so an
// entry the range check rejects arms nothing, and one it accepts arms the
// whole part of the very number it read ("1e1" is 10, "7.5" is 7), unless
// the number is below 0: the check lets "-0.5" pass, but it arms nothing.
#pragma once

#include <string_view>

namespace tavmoor::schedule {

// A field's upper bounds: its value must stay below them.
inline constexpr double kHourBound = 24.0;
inline constexpr double kMinuteBound = 60.0;

// What a field's text holds, read as a number (textToNumber).
struct FieldValue {
    bool written = false; // the text holds a number at all (not "", "abc", "-")
    bool accepted = true; // the range check lets it pass
    int whole = 0;        // the number's whole part; -1 for any number below 0
};

FieldValue fieldValue(std::string_view gbk, double bound);

// True when a field's value is at or above its bound (24 for the hour, 60 for
// the minute), allowing 1e-7 below it. There is no lower bound.
bool outOfRange(double value, double bound);

} // namespace tavmoor::schedule
