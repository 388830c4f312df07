// One reading of the hour and minute fields: what the range check rejects,
// the warning and the set minute leave alone, and what it accepts they arm
// as the number it read.
#include "schedule/range_check.h"
#include "schedule/time_settings.h"
#include "schedule/triggers.h"

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "layouts/countdown.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavmoor::schedule {
namespace {

using layouts::MainWindow;
using services::LocalTime;

struct Case {
    std::string hour;
    std::string minute;
    bool message; // the range check says "时间设置错误！" for one of the fields
    std::optional<std::pair<int, int>> armed;
    std::optional<std::pair<int, int>> notArmed; // a time another reading of the fields would arm
};

// The written forms and what each means.
const std::vector<Case>& writtenForms() {
    using P = std::pair<int, int>;
    // clang-format off
    static const std::vector<Case> cases{
        {"09",             "30",        false, P{9, 30},  std::nullopt},
        {" 7",             "30",        false, P{7, 30},  std::nullopt},
        {"22\r\n",         "30\r\n",    false, P{22, 30}, std::nullopt},
        {"\xA3\xB0\xA3\xB7", "\xA3\xB3\xA3\xB0", false, P{7, 30}, std::nullopt}, // full-width ０７ : ３０
        {"1e1",            "30",        false, P{10, 30}, P{1, 30}},
        {"7.5",            "30",        false, P{7, 30},  std::nullopt},
        {"8",              "5.9",       false, P{8, 5},   std::nullopt},
        {"",               "5",         false, P{0, 5},   std::nullopt},
        {"abc",            "5",         false, P{0, 5},   std::nullopt},
        {"8",              "5e2",       true,  std::nullopt, P{8, 5}},
        {"23.99999999",    "30",        true,  std::nullopt, P{23, 30}},
        {"24",             "0",         true,  std::nullopt, P{0, 0}},
        {"8",              "60",        true,  std::nullopt, P{8, 0}},
        {"1e999",          "30",        true,  std::nullopt, P{1, 30}},
        {"-1",             "30",        false, std::nullopt, P{23, 30}},
        {"-1e999",         "30",        false, std::nullopt, P{1, 30}},
        {"",               "",          false, std::nullopt, P{23, 59}},
        {"",               "0",         false, std::nullopt, P{0, 0}},
        {"8",              "abc",       false, std::nullopt, P{8, 0}},
    };
    // clang-format on
    return cases;
}

LocalTime at(std::pair<int, int> time, int second) { return {2026, 12, 12, time.first, time.second, second}; }

// The warning second of the minute before: the warning's moment.
LocalTime warningOf(std::pair<int, int> time) {
    const int minutes = (time.first * 60 + time.second + 24 * 60 - 1) % (24 * 60);
    return at({minutes / 60, minutes % 60}, layouts::kWarningSecond);
}

bool rangeCheckComplains(const Case& c) {
    fakes::FakeToolkit ui;
    fakes::FakeServices services;
    const auto& window = layouts::mainWindow();
    ui.markLoaded(window);
    bindTimeSettings(ui, services);
    ui.state(window).texts[std::string{MainWindow::hourField}] = c.hour;
    ui.state(window).texts[std::string{MainWindow::minuteField}] = c.minute;
    ui.raiseLostFocus(window, MainWindow::hourField);
    ui.raiseLostFocus(window, MainWindow::minuteField);
    return !ui.messageBoxes.empty();
}

bool warns(const Case& c, std::pair<int, int> time) {
    return reminderToOpen(warningOf(time), setTimeOf(c.hour, c.minute), RemindersShown{}).has_value();
}

bool powersOff(const Case& c, std::pair<int, int> time) { return exactTimeMatches(at(time, 0), c.hour, c.minute); }

TEST(FieldReading, TheRangeCheckTheWarningAndTheSetMinuteReadAFieldAlike) {
    for (const auto& c : writtenForms()) {
        SCOPED_TRACE("fields \"" + c.hour + "\" : \"" + c.minute + "\"");
        EXPECT_EQ(rangeCheckComplains(c), c.message) << "the range check";
        if (c.armed) {
            EXPECT_TRUE(warns(c, *c.armed)) << "the warning at " << c.armed->first << ":" << c.armed->second;
            EXPECT_TRUE(powersOff(c, *c.armed)) << "the set minute " << c.armed->first << ":" << c.armed->second;
        }
        if (c.notArmed) {
            EXPECT_FALSE(warns(c, *c.notArmed)) << "a warning at " << c.notArmed->first << ":" << c.notArmed->second;
            EXPECT_FALSE(powersOff(c, *c.notArmed))
                << "a set minute " << c.notArmed->first << ":" << c.notArmed->second;
        }
    }
}

} // namespace
} // namespace tavmoor::schedule
