// The main window's clock label: the date, then the time up to its last part
// that is not zero, in GBK.
#include "schedule/clock_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavmoor::schedule {
namespace {

using services::LocalTime;

struct LabelCase {
    LocalTime time;
    const char* utf8; // as it reads, for the failure message
    std::string gbk;
};

TEST(ClockLabel, ShowsTheDateAndTheTimeUpToItsLastNonZeroPart) {
    // clang-format off
    const std::vector<LabelCase> cases{
        {{2014, 4, 20, 4, 23, 57}, "2014年4月20日4时23分57秒",
         "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "4\xca\xb1" "23\xb7\xd6" "57\xc3\xeb"},
        {{2014, 4, 20, 4, 23, 0}, "2014年4月20日4时23分", "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "4\xca\xb1" "23\xb7\xd6"},
        {{2014, 4, 20, 4, 0, 0}, "2014年4月20日4时", "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "4\xca\xb1"},
        {{2014, 4, 20, 0, 0, 0}, "2014年4月20日", "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5"},
        {{2014, 4, 20, 0, 0, 7}, "2014年4月20日0时0分7秒",
         "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "0\xca\xb1" "0\xb7\xd6" "7\xc3\xeb"},
        {{2014, 4, 20, 0, 5, 0}, "2014年4月20日0时5分", "2014\xc4\xea" "4\xd4\xc2" "20\xc8\xd5" "0\xca\xb1" "5\xb7\xd6"},
        {{2027, 1, 1, 0, 0, 0}, "2027年1月1日", "2027\xc4\xea" "1\xd4\xc2" "1\xc8\xd5"},
        {{2026, 12, 31, 23, 59, 59}, "2026年12月31日23时59分59秒",
         "2026\xc4\xea" "12\xd4\xc2" "31\xc8\xd5" "23\xca\xb1" "59\xb7\xd6" "59\xc3\xeb"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(clockLabel(c.time), c.gbk) << c.utf8;
    }
}

} // namespace
} // namespace tavmoor::schedule
