// The range check of the hour and minute fields: which texts their bounds
// reject, and how close below a bound a number may come.
#include "schedule/range_check.h"

#include "schedule/number_text.h"
#include "support/number_cases.h"

#include <gtest/gtest.h>

namespace tavmoor::schedule {
namespace {

TEST(RangeCheck, FieldTextsAgainstTheirBounds) {
    for (const auto& c : testing_numbers::rangeCases()) {
        SCOPED_TRACE(c.gbk);
        EXPECT_EQ(outOfRange(textToNumber(c.gbk), c.bound), c.rejected);
    }
}

TEST(RangeCheck, AllowanceIsOneTenMillionthBelowTheBound) {
    EXPECT_TRUE(outOfRange(24.0 - 1e-7, 24));
    EXPECT_FALSE(outOfRange(24.0 - 1.5e-7, 24));
    EXPECT_TRUE(outOfRange(60.0 - 1e-7, 60));
    EXPECT_FALSE(outOfRange(60.0 - 1.5e-7, 60));
}

} // namespace
} // namespace tavmoor::schedule
