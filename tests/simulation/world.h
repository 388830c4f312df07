// A simulated world around the whole program: the machine's wall clock,
// its settings files and registry (the services double, kept across
// restarts), and one running Tavmoor at a time, built as the executable
// builds it (shell::bindProgram over the toolkit double). The world carries
// the events out one by one, nested where the program nests (a tick that
// opens the reminder waits inside it while later events run), and checks
// the README's promises after every step, from its own record of what the
// person did and saw, never by asking the program's logic.
#pragma once

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "shell/program_state.h"
#include "simulation/events.h"
#include "simulation/judge.h"
#include "simulation/shell_judge.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavmoor::simulation {

class World;

// The services double with the world's hands on two calls: every power
// request is shown to the world as it is made, and a save can be refused
// file by file (the new file cannot take its name).
class WorldServices : public fakes::FakeServices {
public:
    explicit WorldServices(World& world) : world_(world) {}
    bool exitWindows(unsigned flags) override;
    bool moveFileBeside(std::string_view from, std::string_view to) override;

    int refusedFiles = 0; // bit 0: 1.txt, bit 1: 2.txt

private:
    World& world_;
};

// A broken promise: its name and what happened.
struct Broken {
    std::string promise;
    std::string what;
};

class World {
public:
    World(const Start& start, std::vector<Event> events);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Runs every event; the first promise broken, if any.
    std::optional<Broken> run();

    // The story so far: the simulated time, each event, what the program did.
    std::string story() const;
    int eventsRun() const { return static_cast<int>(next_); }
    std::int64_t simulatedSeconds() const { return clock_ - startClock_; }
    // Set minutes the clock ran through with ticks from their warning on,
    // nobody stepping in; reminders opened.
    int setMinutesRunThrough() const { return setMinutesRunThrough_; }
    int remindersOpened() const { return remindersOpened_; }
    // The rows of the reach table this world saw come true.
    std::set<std::string> reached() const;

    // Called by the services double.
    void powerRequested(unsigned flags, bool accepted);

private:
    struct Program;
    // What the world remembers of the reminder window on screen.
    struct OpenReminder {
        std::int64_t openedAt = 0;
        int ticks = 0;          // ticks of its clock delivered
        int secondsOpen = 0;    // seconds it has been on screen
        int keyboardFromMs = 0; // when it last took the keyboard other than by a click, in ms from its opening
        std::optional<std::int64_t> occurrence; // its set minute's start, when it warns of one
        bool late = false;
        bool closed = false;
    };
    // A warning half minute and set minute the clock runs through with ticks.
    struct JobWatch {
        std::int64_t setMinute = 0;
        bool spoiled = false;
    };
    enum class Unwind { sequenceOver, restart, machineDown, broken };

    static constexpr std::int64_t kDay = 86400;
    static constexpr int kWarning = 30;    // the warning half minute before the set minute
    static constexpr int kOverAfter = 120; // an occurrence is over from the second minute after its set minute
    // Daylight saving's hour is run to with ticks when it comes within this many seconds.
    static constexpr int kDaylightReach = 3600;
    static constexpr const char* kFiles[2] = {"1.txt", "2.txt"};

    // The program.
    void startProgram();
    bool running() const;
    fakes::FakeToolkit& ui();
    void reminderLoop();
    void remind(std::int64_t at, const std::string& what);
    void tickReminder();
    void boxLoop();
    void runEventsUntil(const std::function<bool()>& done);
    bool innerLoopDone();
    bool reminderOpen();
    bool mainUsable(bool showFirst);

    // Events and steps.
    void applyNext();
    void apply(const Event& event);
    void runTicks();
    void oneSecond();
    bool tickMain();
    void payOwedTick();
    void jump(const Event& event);
    void daylightSaving(const Event& event);
    void changeForDaylightSaving();
    void passIdle();
    void activateReminder(const Event& event);
    void pressKey(const Event& event);
    void keyStroke(const Event& event);
    void returnToScreen(const Event& event);
    void setTickCount(int ms);
    void afterStep(bool mainTicked, bool byPerson = false);
    void scanCalls();

    // The promises (promises.cpp).
    void checkLabel();
    void checkLabelAtStart();
    std::optional<std::pair<int, int>> setTime() const;
    std::optional<std::int64_t> occurrenceAround(std::int64_t moment, int before, int after) const;
    void checkFiles();
    void hearJudge();
    // The shell judge's part (shell_promises.cpp).
    ShellView shellView();
    void hearShell();
    void reminderHeard();
    void leaveField();
    void hideMain(bool byCloseBox);
    void endSession();
    void refuseTray(const Event& event);
    bool trayRefusing() const;
    std::optional<Broken> programEnded(int code);
    void checkAfterStart();
    void checkTrayIcon(const std::string& when);
    void startWatch();
    void watchJob();
    void spoilJob();
    [[noreturn]] void breakPromise(const std::string& promise, const std::string& what);

    // A save cut off by a crash, a save that cannot read the old hour
    // (both or neither), and the start after the crash.
    void saveCutOff(const Event& event);
    void saveWhileUnreadable();
    void settleCutOff();

    void act(const std::string& what);
    // Whether an event can happen now; where it cannot, the story says why.
    bool possible(bool can, const std::string& otherwise);
    void setClock(std::int64_t clock);

    WorldServices services_;
    Judge judge_;
    ShellJudge shell_;
    std::size_t loadsScanned_ = 0;
    int reminderMs_ = 0;        // the reminder timer's milliseconds not yet ticked
    std::int64_t uptimeMs_ = 0; // the machine's millisecond count, at the current second's start
    std::unique_ptr<Program> program_;
    std::vector<Event> events_;
    std::size_t next_ = 0;
    std::int64_t clock_ = 0;
    std::int64_t startClock_ = 0;
    int pendingTicks_ = 0;
    bool reminderTicksFirst_ = false;
    bool ticksUntilReminder_ = false;        // the current run of ticks ends when a reminder opens
    int lateTickIn_ = 0;                     // seconds until the main clock's tick that comes late
    std::optional<std::int64_t> daylightAt_; // the clock reaching this moment moves by daylightShift_
    int daylightShift_ = 0;
    int depth_ = 0;
    bool mainTickOwed_ = false;
    bool boxOpen_ = false;
    bool boxAnswered_ = false;

    // What the person typed and saved, with its meaning.
    FieldText fields_[2];
    FieldText saved_[2];
    bool savedExists_[2] = {true, true};
    std::optional<int> focus_;

    std::optional<OpenReminder> reminder_;
    // Space and Enter held down, and the reminder (by remindersOpened_) that
    // saw them go down; 0: none did.
    struct KeyHeld {
        bool down = false;
        int reminder = 0;
    };
    KeyHeld keysHeld_[2];
    int remindersCreated_ = 0;
    int reminderLoadsSeen_ = 0;
    std::size_t openedAtCall_ = 0; // the toolkit's calls when the last reminder opened
    std::set<std::int64_t> warnedOnTime_;
    std::set<std::int64_t> warned_; // late or on time
    std::optional<JobWatch> watch_;
    bool programEnded_ = false; // by 取消关机 or 退出
    bool goingDown_ = false;    // a power request was accepted
    bool machineDown_ = false;
    bool refuseStartNext_ = false;
    int refusePowerSeconds_ = 0;
    int faultLoads_ = 0;        // loads of the reminder the fault spoils
    int loadsSpoiled_ = 0;      // ... so far
    int trayRefuseSeconds_ = 0; // the notification area refuses icons for these many seconds more

    int setMinutesRunThrough_ = 0;
    int remindersOpened_ = 0;
    std::set<std::string> reached_;

    std::vector<std::string> story_;
    std::optional<Broken> broken_;

    // A save cut off by a crash, until a start settles it: the pair typed.
    std::optional<std::pair<FieldText, FieldText>> cutOff_;
};

} // namespace tavmoor::simulation
