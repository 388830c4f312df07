// One reading of the hour and minute fields: what the range check rejects,
// the warning and the set minute leave alone, and what it accepts they arm
// as the number it read, but for a number below 0, which arms nothing.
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
    bool message;                             // the range check says "时间设置错误！" for one of the fields
    std::optional<std::pair<int, int>> armed; // the one time of day it arms, if any
};

// The written forms and what each means.
const std::vector<Case>& writtenForms() {
    using P = std::pair<int, int>;
    // clang-format off
    static const std::vector<Case> cases{
        {"09",             "30",        false, P{9, 30}},
        {" 7",             "30",        false, P{7, 30}},
        {"22\r\n",         "30\r\n",    false, P{22, 30}},
        {"\xA3\xB0\xA3\xB7", "\xA3\xB3\xA3\xB0", false, P{7, 30}}, // full-width ０７ : ３０
        {"1e1",            "30",        false, P{10, 30}},
        {"7.5",            "30",        false, P{7, 30}},
        {"8",              "5.9",       false, P{8, 5}},
        {"",               "5",         false, P{0, 5}},
        {"abc",            "5",         false, P{0, 5}},
        {"8",              "5e2",       true,  std::nullopt},
        {"23.99999999",    "30",        true,  std::nullopt},
        {"24",             "0",         true,  std::nullopt},
        {"8",              "60",        true,  std::nullopt},
        {"1e999",          "30",        true,  std::nullopt},
        {"",               "",          false, std::nullopt},
        {"",               "0",         false, std::nullopt},
        {"8",              "abc",       false, std::nullopt},
        // A number below 0 passes the range check but sets no time, even
        // one whose whole part is 0; "-0" is 0.
        {"-1",             "30",        false, std::nullopt},
        {"-1e999",         "30",        false, std::nullopt},
        {"-5",             "30",        false, std::nullopt},
        {"-0.5",           "30",        false, std::nullopt},
        {" -0.5 ",         "30",        false, std::nullopt},
        {"-0",             "30",        false, P{0, 30}},
        {" -0 ",           "30",        false, P{0, 30}},
        {"8",              "-5",        false, std::nullopt},
        {"8",              "-0.5",      false, std::nullopt},
        {"8",              " -0.5",     false, std::nullopt},
        {"8",              "-0",        false, P{8, 0}},
        {"8",              " -0 ",      false, P{8, 0}},
        {"-0.5",           "-0.5",      false, std::nullopt},
        {"-0",             "-0",        false, P{0, 0}},
    };
    // clang-format on
    return cases;
}

constexpr int kMinutesADay = 24 * 60;

LocalTime at(std::pair<int, int> time, int second) { return {2026, 12, 12, time.first, time.second, second}; }

std::pair<int, int> minuteOfDay(int minutes) {
    const int wrapped = (minutes % kMinutesADay + kMinutesADay) % kMinutesADay;
    return {wrapped / 60, wrapped % 60};
}

int minutesOf(std::pair<int, int> time) { return time.first * 60 + time.second; }

// The warning second of the minute before: the warning's moment.
LocalTime warningOf(std::pair<int, int> time) { return at(minuteOfDay(minutesOf(time) - 1), layouts::kWarningSecond); }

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

// Anything due at that moment of a day with no reminder shown yet: a
// reminder to open, or the set minute.
bool dueAt(const Case& c, const LocalTime& now) {
    return reminderToOpen(now, setTimeOf(c.hour, c.minute), RemindersShown{}).has_value() ||
           exactTimeMatches(now, c.hour, c.minute);
}

// The first moment of the day, at second 0 or at the warning second of each
// minute, at which something is due outside the armed time and the half
// minute before it; nothing when there is none.
std::optional<LocalTime> dueElsewhere(const Case& c) {
    for (int minutes = 0; minutes < kMinutesADay; ++minutes) {
        const bool setMinute = c.armed && minutes == minutesOf(*c.armed);
        const bool minuteBefore = c.armed && minutes == (minutesOf(*c.armed) + kMinutesADay - 1) % kMinutesADay;
        for (const int second : {0, layouts::kWarningSecond}) {
            const LocalTime now = at(minuteOfDay(minutes), second);
            const bool expected = setMinute || (minuteBefore && second >= layouts::kWarningSecond);
            if (!expected && dueAt(c, now)) {
                return now;
            }
        }
    }
    return std::nullopt;
}

TEST(FieldReading, TheRangeCheckTheWarningAndTheSetMinuteReadAFieldAlike) {
    for (const auto& c : writtenForms()) {
        SCOPED_TRACE("fields \"" + c.hour + "\" : \"" + c.minute + "\"");
        EXPECT_EQ(rangeCheckComplains(c), c.message) << "the range check";
        if (c.armed) {
            EXPECT_TRUE(warns(c, *c.armed)) << "the warning at " << c.armed->first << ":" << c.armed->second;
            EXPECT_TRUE(powersOff(c, *c.armed)) << "the set minute " << c.armed->first << ":" << c.armed->second;
        }
        if (const auto due = dueElsewhere(c)) {
            ADD_FAILURE() << (c.armed ? "beside the set time, " : "setting no time, ") << "something is due at "
                          << due->hour << ":" << due->minute << ":" << due->second;
        }
    }
}

} // namespace
} // namespace tavmoor::schedule
