// What a screen reader is told while the reminder counts, on real windows:
// the events a WinEvent hook receives, as a screen reader hooks them, for
// the real reminder handlers on the real toolkit (the power request goes to
// the services double).
#include "toolkit_fixture.h"

#include "fakes/fake_services.h"
#include "fakes/timeline.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/reminder_countdown.h"
#include "support/countdown_start.h"

#include <array>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using layouts::ReminderWindow;
using testing_support::ToolkitTest;

struct Heard {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    DWORD thread;      // the thread that raised it
    std::wstring text; // the window's text when the event came
    bool onScreen;     // its top-level window was visible then
};

// Name-change and live-region events of this process while the hook is set,
// taken in context: the hook runs inside the call that raised the event, on
// the thread that raised it, so what it reads is the state at that moment.
// Any thread of the process may raise one (a window that COM or an input
// method makes on a thread of its own): the record is locked.
class WinEvents {
public:
    WinEvents() {
        clear();
        hook_ = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, GetModuleHandleW(nullptr),
                                record, GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
        hookError_ = hook_ == nullptr ? GetLastError() : 0;
    }
    WinEvents(const WinEvents&) = delete;
    WinEvents& operator=(const WinEvents&) = delete;
    ~WinEvents() {
        if (hook_ != nullptr) {
            UnhookWinEvent(hook_);
        }
    }
    bool hooked() const { return hook_ != nullptr; }
    DWORD hookError() const { return hookError_; }
    // The texts of `window` at each of its events `event`.
    static std::vector<std::wstring> texts(DWORD event, HWND window) {
        std::vector<std::wstring> result;
        for (const Heard& h : heard()) {
            if (h.event == event && h.window == window && h.object == OBJID_CLIENT && h.child == CHILDID_SELF) {
                result.push_back(h.text);
            }
        }
        return result;
    }
    // Whether every live-region change came while its window was on screen.
    static bool allOnScreen() {
        for (const Heard& h : heard()) {
            if (h.event == EVENT_OBJECT_LIVEREGIONCHANGED && !h.onScreen) {
                return false;
            }
        }
        return true;
    }
    // Every event heard, one a line, for a failure to say what came.
    static std::string story() {
        std::ostringstream out;
        const std::vector<Heard> all = heard();
        out << all.size() << " events heard";
        for (const Heard& h : all) {
            out << "\n  " << (h.event == EVENT_OBJECT_LIVEREGIONCHANGED ? "live-region change" : "name change")
                << " window " << h.window << " object " << h.object << " child " << h.child << " thread " << h.thread
                << (h.thread == GetCurrentThreadId() ? " (the test's)" : " (another)") << " text "
                << testing::PrintToString(h.text) << (h.onScreen ? " on screen" : " hidden");
        }
        return out.str();
    }

private:
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static std::vector<Heard>& events() {
        static std::vector<Heard> list;
        return list;
    }
    static std::vector<Heard> heard() {
        const std::lock_guard<std::mutex> held(lock());
        return events();
    }
    static void clear() {
        const std::lock_guard<std::mutex> held(lock());
        events().clear();
    }
    static void CALLBACK record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD thread, DWORD) {
        if (event != EVENT_OBJECT_NAMECHANGE && event != EVENT_OBJECT_LIVEREGIONCHANGED) {
            return;
        }
        wchar_t text[64]{};
        if (window != nullptr) {
            GetWindowTextW(window, text, 64);
        }
        const bool onScreen = window != nullptr && IsWindowVisible(GetAncestor(window, GA_ROOT)) != FALSE;
        const std::lock_guard<std::mutex> held(lock());
        events().push_back({event, window, object, child, thread, text, onScreen});
    }
    HWINEVENTHOOK hook_ = nullptr;
    DWORD hookError_ = 0;
};

constexpr std::array kNewsControls{
    ControlLayout{
        .kind = ControlKind::label, .name = "news", .left = 8, .top = 8, .width = 80, .height = 20, .text = "old"},
};
const WindowLayout kNews{.title = "news", .width = 175, .height = 108, .visible = true, .controls = kNewsControls};

class Announcements : public ToolkitTest {};

TEST_F(Announcements, AnAnnouncedLabelRaisesANameChangeAndALiveRegionChangeOnceTheHandlerReturned) {
    WinEvents events;
    ASSERT_TRUE(events.hooked()) << "SetWinEventHook failed with error " << events.hookError();
    bool created = false;
    ui->onCreated(kNews, [&] {
        created = true;
        ui->setText(kNews, "news", "new");
        ui->announce(kNews, "news");
    });
    SetLastError(0);
    ASSERT_TRUE(ui->loadWindow(kNews, nullptr, false))
        << "the window did not load (last error " << GetLastError() << "); its created handler "
        << (created ? "ran" : "did not run");
    ASSERT_TRUE(created) << "the window loaded without its created handler";
    const HWND window = ui->windowHandle(kNews);
    ASSERT_NE(window, nullptr) << "the loaded window has no handle";
    const HWND label = testing_support::controlOf(window, kNews, "news");
    ASSERT_NE(label, nullptr) << "the window has no label";
    ASSERT_TRUE(pumpUntil([&] { return !WinEvents::texts(EVENT_OBJECT_LIVEREGIONCHANGED, label).empty(); }, 2s))
        << "no live-region change for the label " << label << " within 2 s; the window is "
        << (IsWindowVisible(window) ? "visible" : "hidden") << "; " << WinEvents::story();
    pumpFor(100ms);
    EXPECT_EQ(WinEvents::texts(EVENT_OBJECT_LIVEREGIONCHANGED, label), (std::vector<std::wstring>{L"new"}))
        << WinEvents::story();
    const auto names = WinEvents::texts(EVENT_OBJECT_NAMECHANGE, label);
    EXPECT_FALSE(names.empty()) << "no name change; " << WinEvents::story();
    EXPECT_TRUE(WinEvents::allOnScreen()) << "told before the window was on screen; " << WinEvents::story();
}

// The count goes on from 6 here after its opening, to keep the test short: the
// counts read out near the end are those of the last five seconds.
TEST_F(Announcements, TheReminderHasItsWarningAndTheLastFiveCountsReadOut) {
    fakes::FakeServices services;
    int countdownRemaining = 0;
    const schedule::RemindersShown reminderShown; // no occurrence: the count alone decides
    std::optional<schedule::ClosedLateReminder> lateClose;
    schedule::bindReminder(*ui, services, countdownRemaining, reminderShown, lateClose);
    const auto& reminder = layouts::reminderWindow();
    ui->onCreated(reminder, [&] {
        schedule::reminderCreated(*ui, countdownRemaining);
        countdownRemaining = 6;
    });
    WinEvents events;
    ASSERT_TRUE(events.hooked()) << "SetWinEventHook failed with error " << events.hookError();
    ASSERT_TRUE(ui->loadWindow(reminder, nullptr, false));
    const HWND window = ui->windowHandle(reminder);
    const HWND message = testing_support::controlOf(window, reminder, ReminderWindow::messageLabel);
    const HWND count = testing_support::controlOf(window, reminder, ReminderWindow::countLabel);
    ASSERT_NE(message, nullptr);
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !ui->isLoaded(reminder); }, 12s)) << "the countdown did not end";
    pumpFor(100ms);

    EXPECT_EQ(WinEvents::texts(EVENT_OBJECT_LIVEREGIONCHANGED, message),
              (std::vector<std::wstring>{L"请做好存档工作……"}));
    EXPECT_EQ(WinEvents::texts(EVENT_OBJECT_LIVEREGIONCHANGED, count),
              (std::vector<std::wstring>{testing_countdown::countdownStartWide(), L"05", L"04", L"03", L"02", L"01"}));
    EXPECT_GE(WinEvents::texts(EVENT_OBJECT_NAMECHANGE, count).size(), 6u);
    EXPECT_TRUE(WinEvents::allOnScreen()) << "told before the window was on screen";
    EXPECT_EQ(services.powerCalls.back(), fakes::kPowerOffRequest) << "the countdown ended as it does";
}

} // namespace
} // namespace tavmoor::toolkit::win32
