// The whole program through simulated days and nights: sequences of events
// drawn from a seed (RapidCheck), each run in a world of its own, with the
// README's promises checked after every step. A broken promise is shrunk to
// a short sequence and told as a story.
//
// Every run prints its seed. The same seed replays the same sequences:
//   RC_PARAMS="seed=1234" build/native/tests/simulation/tavmoor_simulation_tests
// and RapidCheck's own RC_PARAMS="reproduce=..." (printed after a failure)
// replays the shrunk sequence alone.
// TAVMOOR_SIMULATION_SEQUENCES=N runs N sequences instead of the CI's set;
// TAVMOOR_SIMULATION_MINUTES=M runs rounds of them, each with the next
// seed, until M minutes have passed (the long mode).
#include "simulation/chosen_sequences.h"
#include "simulation/generators.h"
#include "simulation/world.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tavmoor::simulation {
namespace {

// The CI's fixed set: these many sequences from this seed, each of up to
// kMaxEvents events.
constexpr std::uint64_t kCiSeed = 20261213;
constexpr int kCiSequences = 600;
constexpr int kMaxEvents = 150;

std::optional<long> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::strtol(value, nullptr, 10);
}

// RapidCheck's configuration from RC_PARAMS, with the CI's seed, number
// of sequences and their length where it names none. Set before RapidCheck
// first reads it, so the configuration it prints is the one used.
void configure() {
    const char* given = std::getenv("RC_PARAMS");
    std::string params = given != nullptr ? given : "";
    const auto add = [&params](const std::string& key, const std::string& value) {
        if (params.find(key + "=") == std::string::npos) {
            params += " " + key + "=" + value;
        }
    };
    add("seed", std::to_string(kCiSeed));
    add("max_success", std::to_string(fromEnvironment("TAVMOOR_SIMULATION_SEQUENCES").value_or(kCiSequences)));
    add("max_size", std::to_string(kMaxEvents));
    setenv("RC_PARAMS", params.c_str(), 1);
}

// What the sequences covered, and where the first broken promise showed.
struct Coverage {
    long sequences = 0;
    long events = 0;
    std::int64_t seconds = 0;
    long setMinutesRunThrough = 0;
    long sequencesRunThrough = 0;
    long reminders = 0;
    long sequencesWarned = 0;
    std::optional<long> firstBrokenAfterEvents;
    std::optional<long> firstBrokenInSequence;
};

Coverage coverage;

// The reach table: situations every run must each meet at least once, or
// it proves nothing about them. The sequences chosen by hand meet each for
// certain; the drawn ones meet them again in their own ways.
const std::vector<std::string> kReachRows{
    "a warned set minute, asked by its count at 00",
    "a warned set minute with the reminder still counting",
    "the close box or Esc, then the set minute asked",
    "a late reminder after a start",
    "a late reminder after a sleep",
    "立即关机 by a click",
    "立即关机 by a key after the guard",
    "取消关机",
    "a save refused half-way",
    "a save cut off by a crash, then a start",
    "a fault that lasts two loads",
    "a second start",
    "a tick late, with the next second's",
    "the reminder made active again, a key in its next second",
    "the reminder made active again, a key after that second",
    "the taskbar coming back",
    "a late reminder, asked by its count at 00",
    "a reminder giving way to the next day's",
    "a countdown overtaken by two minutes",
    "a session end",
    "a refused power-off at 00",
    "a refused tray add",
    "minimise",
    "退出",
    "autostart switched on and off",
    "the range check's box",
    "Space down and up a second after a wake",
    "a key held across a wake, released after it",
    "a late reminder closed, then asked at its count's end",
};
std::set<std::string> reached;

void runOneSequence() {
    const Start start = *startGen();
    const auto events = *rc::gen::resize(kMaxEvents, rc::gen::container<std::vector<Event>>(eventGen()));
    World world(start, events);
    const auto broken = world.run();
    ++coverage.sequences;
    coverage.events += world.eventsRun();
    coverage.setMinutesRunThrough += world.setMinutesRunThrough();
    coverage.sequencesRunThrough += world.setMinutesRunThrough() > 0 ? 1 : 0;
    coverage.reminders += world.remindersOpened();
    coverage.sequencesWarned += world.remindersOpened() > 0 ? 1 : 0;
    coverage.seconds += world.simulatedSeconds() > 0 ? world.simulatedSeconds() : 0;
    const auto rows = world.reached();
    reached.insert(rows.begin(), rows.end());
    if (broken) {
        if (!coverage.firstBrokenAfterEvents) {
            coverage.firstBrokenAfterEvents = coverage.events;
            coverage.firstBrokenInSequence = coverage.sequences;
        }
        RC_FAIL("promise broken: " + broken->promise + "\n  " + broken->what + "\n\nThe story (" +
                std::to_string(world.eventsRun()) + " events):\n" + world.story());
    }
}

// The sequences chosen by hand, judged as the drawn ones are.
void runChosenSequences() {
    for (const auto& chosen : chosenSequences()) {
        World world(chosen.start, chosen.events);
        const auto broken = world.run();
        const auto rows = world.reached();
        reached.insert(rows.begin(), rows.end());
        EXPECT_FALSE(broken) << "the sequence chosen by hand \"" << chosen.name
                             << "\": promise broken: " << broken->promise << "\n  " << broken->what
                             << "\n\nThe story:\n"
                             << world.story();
    }
}

rc::detail::TestMetadata metadata() {
    rc::detail::TestMetadata described;
    described.id = "simulation";
    described.description = "the promises hold through simulated days and nights";
    return described;
}

// Everything a replay needs: the seed with the number of sequences and their
// length, which together decide each sequence drawn.
std::string replayParams(const rc::detail::TestParams& params) {
    return "seed=" + std::to_string(params.seed) + " max_success=" + std::to_string(params.maxSuccess) +
           " max_size=" + std::to_string(params.maxSize);
}

bool report(const rc::detail::TestResult& result, const rc::detail::TestParams& params) {
    if (result.template is<rc::detail::SuccessResult>()) {
        return true;
    }
    std::ostringstream message;
    rc::detail::printResultMessage(result, message);
    ADD_FAILURE() << "seed " << params.seed << ": the first broken promise showed in sequence "
                  << coverage.firstBrokenInSequence.value_or(0) << ", after "
                  << coverage.firstBrokenAfterEvents.value_or(0) << " events in all\n"
                  << message.str() << "\nReplay this run: RC_PARAMS=\"" << replayParams(params)
                  << "\" (the shrunk sequence alone: the RC_PARAMS=\"reproduce=...\" printed at the end)";
    return false;
}

TEST(Simulation, ThePromisesHoldThroughSimulatedDaysAndNights) {
    configure();
    runChosenSequences();
    const rc::detail::TestParams configured = rc::detail::configuration().testParams;
    const auto started = std::chrono::steady_clock::now();
    bool passed = true;
    if (const auto minutes = fromEnvironment("TAVMOOR_SIMULATION_MINUTES")) {
        // The long mode: round after round, each with the next seed.
        const auto until = started + std::chrono::minutes{*minutes};
        for (std::uint64_t round = 0; std::chrono::steady_clock::now() < until; ++round) {
            rc::detail::TestParams params = configured;
            params.seed = configured.seed + round;
            std::cout << "simulation: seed " << params.seed << ", " << params.maxSuccess
                      << " sequences (replay with RC_PARAMS=\"" << replayParams(params) << "\")" << std::endl;
            if (!report(rc::detail::checkTestable(&runOneSequence, metadata(), params), params)) {
                passed = false;
                break;
            }
        }
    } else {
        std::cout << "simulation: seed " << configured.seed << ", " << configured.maxSuccess
                  << " sequences (replay with RC_PARAMS=\"" << replayParams(configured) << "\")" << std::endl;
        passed = report(rc::detail::checkTestable(&runOneSequence, metadata()), configured);
    }
    // A run cut short by a failure proves nothing of its reach.
    if (passed) {
        for (const auto& row : kReachRows) {
            EXPECT_TRUE(reached.contains(row)) << "the run never reached: " << row;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "simulation: " << coverage.sequences << " sequences, " << coverage.events << " events, "
              << coverage.seconds / 86400.0 << " simulated days, " << coverage.reminders << " reminders (in "
              << coverage.sequencesWarned << " sequences), " << coverage.setMinutesRunThrough
              << " set minutes run through with ticks from their warning (in " << coverage.sequencesRunThrough
              << " sequences), in " << seconds << " s" << std::endl;
}

} // namespace
} // namespace tavmoor::simulation
