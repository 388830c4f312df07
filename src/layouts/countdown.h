// The reminder's half minute: the second it opens at and the count it starts
// from, in one place, as the two only work together. The clock opens the
// reminder at kWarningSecond of the minute before the set minute; the count
// label shows kCountdownStart, the first tick shows it once more, and each
// tick after takes one off until the tick that shows 00 asks for power-off.
#pragma once

#include <array>
#include <string_view>

namespace tavmoor::layouts {

// The second of the minute before the set minute at which the reminder opens.
inline constexpr int kWarningSecond = 30;

// The count the reminder's label shows as it opens.
inline constexpr int kCountdownStart = 28;

// The second of the minute before at which the count shows 00 and asks: the
// starting count is shown twice, so the count takes one second more than it
// starts from.
inline constexpr int kCountdownEndSecond = kWarningSecond + kCountdownStart + 1;

// A count that ran into the set minute would be cut short by the set minute's
// own power-off before it ever showed 00.
static_assert(kCountdownEndSecond <= 59, "the count must end inside the minute before the set minute");
static_assert(kCountdownStart >= 0 && kCountdownStart <= 99, "the count label holds two digits");

namespace detail {
constexpr std::array<char, 2> twoDigits(int number) {
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}
inline constexpr std::array<char, 2> kCountdownStartDigits = twoDigits(kCountdownStart);
} // namespace detail

// The count label's text as the window opens: kCountdownStart in two digits,
// as each tick writes the count. Digits are ASCII, the same bytes in GBK.
inline constexpr std::string_view kCountdownStartText{detail::kCountdownStartDigits.data(),
                                                      detail::kCountdownStartDigits.size()};

} // namespace tavmoor::layouts
