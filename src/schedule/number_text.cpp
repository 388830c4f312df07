#include "schedule/number_text.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tavmoor::schedule {
namespace {

constexpr unsigned char kFirstDoubleByte = 0x80;
constexpr unsigned char kSymbolLead = 0xA1;
constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kIdeographicSpace = 0xA1; // after kSymbolLead
constexpr unsigned char kWaveDash = 0xAB;         // "～", after kSymbolLead
constexpr unsigned char kStarOutline = 0xEE;      // after kSymbolLead
constexpr unsigned char kStarFilled = 0xEF;       // after kSymbolLead
constexpr unsigned char kFirstFullWidthTrail = 0xA1;
constexpr unsigned char kLastFullWidthTrail = 0xFE;

// The single byte a double-byte character reads as, or 0 when it is kept whole.
char halfWidthOf(unsigned char lead, unsigned char trail) {
    if (lead == kFullWidthLead && trail >= kFirstFullWidthTrail && trail <= kLastFullWidthTrail) {
        return static_cast<char>(trail & 0x7F);
    }
    if (lead == kSymbolLead) {
        switch (trail) {
        case kIdeographicSpace: return ' ';
        case kWaveDash: return '~';
        case kStarOutline:
        case kStarFilled: return '*';
        default: break;
        }
    }
    return 0;
}

// Saturates long exponents well beyond anything a double can hold, so that no
// digit string can overflow the accumulator.
constexpr std::int64_t kSaturation = std::int64_t{1} << 40;

std::int64_t appendDigit(std::int64_t value, char digit) {
    const std::int64_t next = value * 10 + (digit - '0');
    return next > kSaturation ? kSaturation : next;
}

// Reads a half-width text from left to right, one part of the number at a time.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skipWhiteSpace() {
        while (pos_ < text_.size() && isWhiteSpace(text_[pos_])) {
            ++pos_;
        }
    }

    // True for "-"; consumes an optional sign.
    bool takeNegativeSign() {
        if (take('-')) {
            return true;
        }
        take('+');
        return false;
    }

    bool take(char wanted) {
        if (pos_ < text_.size() && text_[pos_] == wanted) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::string_view takeDigits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    bool takeExponentMark() { return take('e') || take('E') || take('d') || take('D'); }

    std::size_t position() const { return pos_; }
    void rewind(std::size_t position) { pos_ = position; }

private:
    static bool isWhiteSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// An optional exponent: a mark, an optional sign and at least one digit.
// Without a digit the mark is not part of the number and nothing is consumed.
std::int64_t takeExponent(Scanner& in) {
    const std::size_t start = in.position();
    if (!in.takeExponentMark()) {
        return 0;
    }
    const bool negative = in.takeNegativeSign();
    const std::string_view digits = in.takeDigits();
    if (digits.empty()) {
        in.rewind(start);
        return 0;
    }
    std::int64_t exponent = 0;
    for (const char digit : digits) {
        exponent = appendDigit(exponent, digit);
    }
    return negative ? -exponent : exponent;
}

// The digits of whole.fraction from the first significant one on, and the
// power of ten their last digit stands for: "023.50" is 2350e-2.
struct Significand {
    std::string digits;
    std::int64_t scale = 0;
};

Significand significandOf(std::string_view whole, std::string_view fraction, std::int64_t exponent) {
    std::string digits{whole};
    digits += fraction;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {};
    }
    return {digits.substr(first), exponent - static_cast<std::int64_t>(fraction.size())};
}

// Nineteen decimal digits always fit in 64 bits; a digit beyond them changes
// the value by less than a part in 10^18.
constexpr std::size_t kExactDigits = 19;
// The powers of ten that a double holds exactly.
constexpr int kExactPowers = 22;
// Beyond these orders every double is infinite or zero: the largest double
// is below 1e309 and the smallest above 1e-324.
constexpr std::int64_t kOverflowOrder = 310;
constexpr std::int64_t kUnderflowOrder = -325;

double exactPowerOfTen(int power) {
    double result = 1.0;
    for (int i = 0; i < power; ++i) {
        result *= 10.0;
    }
    return result;
}

// value * 10^scale, in steps of powers a double holds exactly. Each step
// rounds once, so a result within a few units in the last place: far finer
// than the fields' allowance of 1e-7, which is all the reading is for.
double scaled(double value, std::int64_t scale) {
    while (scale > 0 && value != 0.0 && value <= std::numeric_limits<double>::max()) {
        const int step = scale > kExactPowers ? kExactPowers : static_cast<int>(scale);
        value *= exactPowerOfTen(step);
        scale -= step;
    }
    while (scale < 0 && value != 0.0) {
        const int step = -scale > kExactPowers ? kExactPowers : static_cast<int>(-scale);
        value /= exactPowerOfTen(step);
        scale += step;
    }
    return value;
}

// The number whole.fraction times 10^exponent as a double, read digit by
// digit here rather than by the C runtime: the runtime's locale belongs to
// the whole process, and any DLL loaded into it (an input method, a screen
// reader's hook) may set one that writes decimals with a comma. Infinity
// when too large for a double, 0 when too small.
double toDouble(std::string_view whole, std::string_view fraction, std::int64_t exponent) {
    const Significand number = significandOf(whole, fraction, exponent);
    if (number.digits.empty()) {
        return 0.0;
    }
    const std::size_t kept = number.digits.size() < kExactDigits ? number.digits.size() : kExactDigits;
    const std::int64_t scale = number.scale + static_cast<std::int64_t>(number.digits.size() - kept);
    const std::int64_t order = scale + static_cast<std::int64_t>(kept);
    if (order > kOverflowOrder) {
        return std::numeric_limits<double>::infinity();
    }
    if (order < kUnderflowOrder) {
        return 0.0;
    }
    std::uint64_t digits = 0;
    for (const char digit : std::string_view{number.digits}.substr(0, kept)) {
        digits = digits * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return scaled(static_cast<double>(digits), scale);
}

} // namespace

std::string halfWidth(std::string_view gbk) {
    std::string result;
    result.reserve(gbk.size());
    for (std::size_t i = 0; i < gbk.size() && gbk[i] != '\0'; ++i) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        if (lead < kFirstDoubleByte) {
            result += gbk[i];
            continue;
        }
        if (i + 1 == gbk.size() || gbk[i + 1] == '\0') {
            break;
        }
        const auto trail = static_cast<unsigned char>(gbk[++i]);
        if (const char single = halfWidthOf(lead, trail); single != 0) {
            result += single;
        } else {
            result += static_cast<char>(lead);
            result += static_cast<char>(trail);
        }
    }
    return result;
}

double textToNumber(std::string_view gbk) { return writtenNumber(gbk).value_or(0.0); }

std::optional<double> writtenNumber(std::string_view gbk) {
    const std::string text = halfWidth(gbk);
    Scanner in{text};
    in.skipWhiteSpace();
    const bool negative = in.takeNegativeSign();
    const std::string_view whole = in.takeDigits();
    const std::string_view fraction = in.take('.') ? in.takeDigits() : std::string_view{};
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    const double value = toDouble(whole, fraction, takeExponent(in));
    return negative ? -value : value;
}

} // namespace tavmoor::schedule
