// The number reading under a C runtime locale that writes decimals with a
// comma. That locale belongs to the whole process, and any DLL loaded into
// the program (an input method, a screen reader's hook) may set it: the
// hour and minute fields must read as they do in the "C" locale all the same.
#include "schedule/number_text.h"
#include "schedule/range_check.h"
#include "support/number_cases.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace tavmoor::schedule {
namespace {

// Names the C runtime may know a German locale by, whose decimal point is
// a comma.
constexpr const char* kCommaLocales[] = {"German_Germany.1252", "German_Germany", "de-DE", "de_DE", "German"};

class CommaDecimalPoint : public testing::Test {
protected:
    void SetUp() override {
        const char* const current = std::setlocale(LC_NUMERIC, nullptr);
        ASSERT_NE(current, nullptr) << "the C runtime did not say its numeric locale";
        previous_ = current;
        for (const char* name : kCommaLocales) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                break;
            }
        }
        const char* const point = std::localeconv()->decimal_point;
        ASSERT_STREQ(point, ",") << "no locale with a comma for its decimal point was taken; now "
                                 << std::setlocale(LC_NUMERIC, nullptr);
    }

    void TearDown() override {
        if (!previous_.empty()) {
            std::setlocale(LC_NUMERIC, previous_.c_str());
        }
    }

private:
    std::string previous_;
};

TEST_F(CommaDecimalPoint, NumbersReadAsInTheCLocale) {
    for (const auto& c : testing_numbers::numberCases()) {
        SCOPED_TRACE(c.gbk);
        EXPECT_DOUBLE_EQ(textToNumber(c.gbk), c.expected);
    }
}

TEST_F(CommaDecimalPoint, TheRangeCheckRejectsWhatItRejectsInTheCLocale) {
    for (const auto& c : testing_numbers::rangeCases()) {
        SCOPED_TRACE(c.gbk);
        EXPECT_EQ(outOfRange(textToNumber(c.gbk), c.bound), c.rejected);
    }
}

} // namespace
} // namespace tavmoor::schedule
