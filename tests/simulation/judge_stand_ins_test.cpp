// The power-off judge over stand-ins that end a count or a set minute too
// soon: a reminder that closes itself before its 00, a late reminder opened
// a second late, a set minute that asks only at its second 0 (a late tick
// or a refused request there powers nothing off). The stand-ins know
// nothing of the program's code.
#include "simulation/judge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavmoor::simulation {
namespace {

// 2026-12-12 22:29:00, a minute before the set time 22:30.
constexpr std::int64_t kStart = 20799LL * 86400 + 22 * 3600 + 29 * 60;
constexpr std::int64_t kSetMinute = kStart + 60;

// A program with the fields at 22:30, started `startAt` s after 22:29:00.
// Its clock opens the reminder when due (at 22:29:30, or at its first tick
// after a later start), `openDelay` s later than that; the reminder counts
// from 28 a step a second and asks at 00. A reminder that opened at 22:29:30
// leaves the set minute to ask on every tick, or only at its second 0.
struct StandIn {
    int startAt = 0;
    int openDelay = 0;
    std::optional<int> closesItselfAfter; // the reminder goes by itself this many seconds after opening
    std::optional<int> personClosesAt;    // a person closes it at this second after 22:29:00
    bool setMinuteOnlyAtZero = false;
    std::optional<int> lateTickAt; // the clock's tick of this second comes late, with the next one's
    int refusedBefore = 0;         // power requests before this second after 22:29:00 are refused
};

std::string twoDigits(int count) { return (count < 10 ? "0" : "") + std::to_string(count); }

FieldText number(const std::string& text, int value) { return FieldText{text, value, "plain"}; }

class Evening {
public:
    explicit Evening(const StandIn& program) : program_(program) {}

    std::optional<Verdict> judged() {
        const std::int64_t started = kStart + program_.startAt;
        judge_.started(started, number("22", 22), number("30", 30));
        judge_.stepDone(started);
        for (std::int64_t t = started + 1; t < kStart + 240 && !judge_.verdict() && !down_; ++t) {
            second(t);
        }
        return judge_.verdict();
    }

private:
    void second(std::int64_t t) {
        judge_.second(t);
        const bool wasOpen = open_;
        if (program_.lateTickAt && t == kStart + *program_.lateTickAt) {
            judge_.tickLate();
        } else {
            mainTick(t);
        }
        if (wasOpen && open_) {
            reminderTick(t);
        }
        if (open_ && program_.personClosesAt && t == kStart + *program_.personClosesAt) {
            open_ = false;
            judge_.reminderClosed();
        }
        if (open_ && program_.closesItselfAfter && t == openedAt_ + *program_.closesItselfAfter) {
            open_ = false;
            judge_.reminderClosedByProgram();
        }
        judge_.stepDone(t);
    }

    void mainTick(std::int64_t t) {
        firstTick_ = firstTick_.value_or(t);
        const std::int64_t due = std::max(kSetMinute - 30, *firstTick_) + program_.openDelay;
        if (openedAt_ == 0 && t >= due && t < kSetMinute + 60) {
            judge_.reminderLoaded(false);
            judge_.reminderOpened(t);
            open_ = true;
            openedAt_ = t;
            onTime_ = t == kSetMinute - 30;
            count_ = 28;
            return;
        }
        const bool inSetMinute = t >= kSetMinute && t < kSetMinute + 60;
        if (onTime_ && inSetMinute && (!program_.setMinuteOnlyAtZero || t == kSetMinute)) {
            ask(t);
        }
    }

    void reminderTick(std::int64_t t) {
        const std::string label = twoDigits(count_);
        if (count_ > 0) {
            --count_;
            judge_.countShown(label);
            return;
        }
        ask(t);
        open_ = false;
        judge_.countShown(std::nullopt);
        judge_.reminderClosedByProgram();
    }

    void ask(std::int64_t t) {
        if (down_) {
            return;
        }
        judge_.powerAsked(t, false);
        if (t < kStart + program_.refusedBefore) {
            judge_.powerRefused();
            return;
        }
        down_ = true;
        judge_.stopped("the machine went down");
    }

    StandIn program_;
    Judge judge_;
    std::optional<std::int64_t> firstTick_;
    bool open_ = false;
    bool onTime_ = false;
    bool down_ = false;
    std::int64_t openedAt_ = 0;
    int count_ = 0;
};

template <typename Change>
StandIn standIn(Change change) {
    StandIn program;
    change(program);
    return program;
}

TEST(JudgeStandIns, PassesStandInsThatEndTheirCountAndSetMinuteRight) {
    struct Case {
        const char* program;
        StandIn standIn;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"on time, asked at 00",                          StandIn{}},
        {"started at 22:29:40, open at its first tick",   standIn([](StandIn& p) { p.startAt = 40; })},
        {"closed by a person, the set minute asks",       standIn([](StandIn& p) { p.personClosesAt = 45; })},
        {"closed, the set minute's first tick late",      standIn([](StandIn& p) { p.personClosesAt = 45; p.lateTickAt = 60; })},
        {"refused at 00 and at 22:30:00, asks again",     standIn([](StandIn& p) { p.refusedBefore = 61; })},
        {"refused through 22:30:20, asks every second",   standIn([](StandIn& p) { p.refusedBefore = 81; })},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto verdict = Evening{c.standIn}.judged();
        EXPECT_FALSE(verdict) << c.program << ": " << verdict->promise << ": " << verdict->what;
    }
}

TEST(JudgeStandIns, FailsStandInsThatEndTheirCountOrSetMinuteTooSoon) {
    struct Case {
        const char* program;
        StandIn standIn;
        const char* promise;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"closes its reminder 10 s after opening",          standIn([](StandIn& p) { p.closesItselfAfter = 10; }),                "the count runs to 00"},
        {"closes a late reminder 5 s after opening",        standIn([](StandIn& p) { p.startAt = 40; p.closesItselfAfter = 5; }), "the count runs to 00"},
        {"opens a late reminder a second late",             standIn([](StandIn& p) { p.startAt = 40; p.openDelay = 1; }),         "the reminder opens at second 30 of the minute before"},
        {"set minute only at 0, closed, its tick late",     standIn([](StandIn& p) { p.personClosesAt = 45; p.setMinuteOnlyAtZero = true; p.lateTickAt = 60; }), "it does its job"},
        {"set minute only at 0, refused at 00 and at 0",    standIn([](StandIn& p) { p.setMinuteOnlyAtZero = true; p.refusedBefore = 61; }), "it does its job"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto verdict = Evening{c.standIn}.judged();
        if (!verdict) {
            ADD_FAILURE() << c.program << " passed the judge";
            continue;
        }
        EXPECT_EQ(verdict->promise, c.promise) << c.program << ": " << verdict->what;
    }
}

} // namespace
} // namespace tavmoor::simulation
