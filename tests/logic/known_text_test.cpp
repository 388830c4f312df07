// Which controls' texts are kept between reads, and how a kept text is
// given up.
#include "toolkit/known_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavmoor::toolkit {
namespace {

// Only the edit box may report every change. Each of the other five kinds must report none.
TEST(KnownText, OnlyAnEditBoxReportsEveryChangeOfItsText) {
    const std::vector<std::pair<ControlKind, bool>> cases{
        {ControlKind::editBox, true},   {ControlKind::button, false}, {ControlKind::checkBox, false},
        {ControlKind::groupBox, false}, {ControlKind::label, false},  {ControlKind::timer, false},
    };
    for (const auto& [kind, reports] : cases) {
        // The kind is printed as its number to identify the failing case.
        EXPECT_EQ(reportsTextChanges(kind), reports) << static_cast<int>(kind);
    }
}

// known() gives nothing until a text is remembered. It then gives that text on every read until
// forget(). An empty string is a known text, not the absence of one.
TEST(KnownText, IsKeptFromItsReadUntilAChangeIsReported) {
    KnownText text;
    EXPECT_FALSE(text.known()) << "nothing read yet";
    text.remember("30");
    EXPECT_EQ(text.known(), "30");
    EXPECT_EQ(text.known(), "30") << "a second read takes the kept text";
    text.forget();
    EXPECT_FALSE(text.known()) << "a reported change makes the next read go to the control";
    text.remember("");
    EXPECT_EQ(text.known(), "") << "an empty field is a known text too";
}

} // namespace
} // namespace tavmoor::toolkit
