#include "schedule/clock_label.h"

#include <string>

namespace tavmoor::schedule {
namespace {

// GBK bytes of the date and time units.
constexpr char kYear[] = "\xc4\xea";   // 年
constexpr char kMonth[] = "\xd4\xc2";  // 月
constexpr char kDay[] = "\xc8\xd5";    // 日
constexpr char kHour[] = "\xca\xb1";   // 时
constexpr char kMinute[] = "\xb7\xd6"; // 分
constexpr char kSecond[] = "\xc3\xeb"; // 秒

void append(toolkit::Text& text, int value, const char* unit) {
    text += std::to_string(value);
    text += unit;
}

} // namespace

toolkit::Text clockLabel(const services::LocalTime& time) {
    toolkit::Text text;
    append(text, time.year, kYear);
    append(text, time.month, kMonth);
    append(text, time.day, kDay);
    // The time part is as long as its last non-zero field.
    const int fields = time.second != 0 ? 3 : time.minute != 0 ? 2 : time.hour != 0 ? 1 : 0;
    if (fields >= 1) {
        append(text, time.hour, kHour);
    }
    if (fields >= 2) {
        append(text, time.minute, kMinute);
    }
    if (fields >= 3) {
        append(text, time.second, kSecond);
    }
    return text;
}

} // namespace tavmoor::schedule
