// The toolkit's lifecycle on real windows: the order of events at load,
// deferred destruction, the end of the message loop, modal dialogs and the
// answers to WM_CLOSE and WM_QUERYENDSESSION.
#include "toolkit_fixture.h"

#include "toolkit/constants.h"

#include <array>
#include <string>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using testing_support::ToolkitTest;

// clang-format off
constexpr std::array kTickingControls{
    ControlLayout{.kind = ControlKind::timer, .name = "clock", .visible = false, .period = 30},
    ControlLayout{.kind = ControlKind::button, .name = "ok", .left = 8, .top = 8, .width = 60,
                  .height = 20, .text = "OK", .tabStop = true},
};

// The hidden host that most tests load first. Its clock has a period of 30 in the layout, so it
// starts ticking at creation. That steady tick drives the tests that run the main loop or open a
// dialog over a window that never shows.
const WindowLayout kHost{.title = "host", .width = 200, .height = 150, .visible = false,
                         .escCloses = true, .controls = kTickingControls};
// The same controls as kHost, but visible. Tests that check IsWindowVisible, press keys or click
// reach its OK button through controlHandle with index 2.
const WindowLayout kShown{.title = "shown", .width = 180, .height = 120, .visible = true,
                          .escCloses = true, .controls = kTickingControls};
// A period of 0 means the dialog's clock does not start at creation. A test that needs it running
// starts it from the created handler with setTimerPeriod.
constexpr std::array kDialogControls{
    ControlLayout{.kind = ControlKind::timer, .name = "clock", .visible = false, .period = 0},
};
// A visible, always-on-top window that the tests load modally, passing true as loadWindow's last
// argument.
const WindowLayout kDialog{.title = "dialog", .width = 150, .height = 100, .visible = true,
                           .alwaysOnTop = true, .escCloses = true, .controls = kDialogControls};
// clang-format on

// A window whose controls must all be made before it counts as loaded.
constexpr std::array kWholeControls{
    ControlLayout{
        .kind = ControlKind::label, .name = "count", .left = 8, .top = 8, .width = 40, .height = 20, .text = "28"},
    ControlLayout{.kind = ControlKind::timer, .name = "clock", .visible = false, .period = 30},
    ControlLayout{.kind = ControlKind::button,
                  .name = "ok",
                  .left = 8,
                  .top = 40,
                  .width = 60,
                  .height = 20,
                  .text = "OK",
                  .tabStop = true},
};
// Each of the three controls, whether label, timer or button, must be made for the load to
// succeed. The tests refuse the label class or the timer class to see the whole load fail.
const WindowLayout kWhole{.title = "whole",
                          .width = 150,
                          .height = 100,
                          .visible = true,
                          .alwaysOnTop = true,
                          .escCloses = true,
                          .controls = kWholeControls};

// While it lives, Windows refuses to make any child window of the given
// class on this thread, as it does when USER handles or desktop heap run out.
class RefusedControl {
public:
    // refusedClass_ is set before the hook goes in, because the hook procedure is static and reads
    // it on its first call. The hook is bound to this thread only. If SetWindowsHookExW fails,
    // hook_ stays null and installed() reports it.
    explicit RefusedControl(const wchar_t* className) {
        refusedClass_ = className;
        hook_ = SetWindowsHookExW(WH_CBT, refuse, nullptr, GetCurrentThreadId());
    }
    // The hook is unhooked only if it was installed. refusedClass_ is then cleared, so that any
    // later call of refuse passes every creation on. The name is static, so two instances alive at
    // once would share and overwrite it.
    ~RefusedControl() {
        if (hook_ != nullptr) {
            UnhookWindowsHookEx(hook_);
        }
        refusedClass_ = nullptr;
    }
    // Copying is deleted because a copy would unhook the same hook a second time.
    RefusedControl(const RefusedControl&) = delete;
    RefusedControl& operator=(const RefusedControl&) = delete;

    bool installed() const { return hook_ != nullptr; }
    // refusals_ is static and never reset, so tests compare it with a value read before the
    // refusal was installed.
    static int refusals() { return refusals_; }

private:
    // For HCBT_CREATEWND, wParam is the window being made and lParam points to a CBT_CREATEWNDW.
    // Returning nonzero makes CreateWindowEx fail. Only child windows of the refused class are
    // refused, so the top-level window that holds them is still made.
    static LRESULT CALLBACK refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND && refusedClass_ != nullptr) {
            const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
            wchar_t className[64]{};
            GetClassNameW(reinterpret_cast<HWND>(wParam), className, 64);
            if ((create.style & WS_CHILD) != 0 && std::wstring_view{className} == refusedClass_) {
                ++refusals_;
                return 1; // the creation fails
            }
        }
        // Every other creation, and every other hook code, goes on to the next hook unchanged.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_ = nullptr;
    // The hook procedure is a plain function with no instance pointer, so the class to refuse and
    // the count live in static members.
    static inline const wchar_t* refusedClass_ = nullptr;
    static inline int refusals_ = 0;
};

// The top-level windows of this thread with the given title.
std::vector<HWND> windowsTitled(const wchar_t* title) {
    // The search bundles the title and the results so that the lambda, which captures nothing and
    // can therefore serve as the enumeration callback, reaches both through lParam.
    struct Search {
        const wchar_t* title;
        std::vector<HWND> found;
    } search{title, {}};
    // Only the top-level windows of this thread are visited; child controls are not.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lParam);
            // A longer title is cut to 63 characters, so only short titles such as "whole" compare
            // reliably.
            wchar_t text[64]{};
            GetWindowTextW(window, text, 64);
            if (std::wstring_view{text} == s.title) {
                s.found.push_back(window);
            }
            // TRUE keeps the enumeration going, so every match is collected. A half-made window
            // left beside a new one would show up as a second entry.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Lifecycle adds nothing to ToolkitTest. The fixture supplies ui, events, pumpFor, pumpUntil,
// quitSeen and pressKey.
class Lifecycle : public ToolkitTest {};

TEST_F(Lifecycle, LoadRaisesCreatedMovedAndSizeChangedInOrderBeforeShowing) {
    // The handler records whether the window is already visible. The expected plain "created"
    // therefore shows that the event comes before the window is shown.
    ui->onCreated(kShown,
                  [&] { events.push_back(IsWindowVisible(ui->windowHandle(kShown)) ? "created visible" : "created"); });
    ui->onMoved(kShown, [&] { events.push_back("moved"); });
    ui->onSizeChanged(kShown, [&] { events.push_back("size changed"); });

    ASSERT_TRUE(ui->loadWindow(kShown, nullptr, false));

    // Showing the window may size and move it once more; the load's own three come first.
    ASSERT_GE(events.size(), 3u);
    // Only the first three events are compared, because showing the window may add more moves and
    // size changes after them.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"created", "moved", "size changed"}));
    EXPECT_TRUE(IsWindowVisible(ui->windowHandle(kShown))) << "its layout marks it visible";
}

TEST_F(Lifecycle, AWindowWhoseLayoutIsNotVisibleStaysHidden) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    EXPECT_TRUE(ui->isLoaded(kHost));
    EXPECT_FALSE(ui->visible(kHost));
}

TEST_F(Lifecycle, LoadingALoadedWindowMakesNoSecondOneAndRaisesNoCreated) {
    int created = 0;
    ui->onCreated(kHost, [&] { ++created; });
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND first = ui->windowHandle(kHost);

    // A second load of a loaded window answers true, keeps the same handle and raises no second
    // created event.
    EXPECT_TRUE(ui->loadWindow(kHost, nullptr, false));

    EXPECT_EQ(created, 1);
    EXPECT_EQ(ui->windowHandle(kHost), first);
}

TEST_F(Lifecycle, LoadingAMinimisedLoadedWindowRestoresIt) {
    ASSERT_TRUE(ui->loadWindow(kShown, nullptr, false));
    ui->setPositionState(kShown, PositionState::minimised);
    ASSERT_EQ(ui->positionState(kShown), PositionState::minimised);

    // Loading a loaded window that is minimised brings it back to the normal state and leaves it
    // visible.
    ui->loadWindow(kShown, nullptr, false);

    EXPECT_EQ(ui->positionState(kShown), PositionState::normal);
    EXPECT_TRUE(ui->visible(kShown));
}

TEST_F(Lifecycle, DestroyIsDeferredUntilItsRequestIsHandled) {
    ui->onDestroyed(kHost, [&] { events.push_back("destroyed"); });
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND handle = ui->windowHandle(kHost);

    // destroyWindow only makes a request. The window, its loaded state and its destroyed event all
    // stay until pumping handles that request.
    ui->destroyWindow(kHost);

    EXPECT_TRUE(IsWindow(handle)) << "the window still exists right after destroyWindow";
    EXPECT_TRUE(ui->isLoaded(kHost));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(pumpUntil([&] { return !IsWindow(handle); }));
    EXPECT_FALSE(ui->isLoaded(kHost));
    EXPECT_EQ(events, std::vector<std::string>{"destroyed"});
}

TEST_F(Lifecycle, LoadingAgainInTheHandlerThatDestroyedItKeepsTheWindowLoaded) {
    int created = 0;
    ui->onCreated(kShown, [&] { ++created; });
    ASSERT_TRUE(ui->loadWindow(kShown, nullptr, false));
    bool loadedAgain = false;
    // Inside one handler, the destruction is requested and the window is then loaded again. The
    // pending destruction is cancelled instead of a second instance being made.
    ui->onClicked(kShown, "ok", [&] {
        ui->destroyWindow(kShown);
        loadedAgain = ui->loadWindow(kShown, nullptr, false);
    });
    // Sending BM_CLICK to the OK button runs the clicked handler inside this call. The pumping
    // that follows gives any pending destruction the chance to run.
    SendMessageW(testing_support::controlHandle(ui->windowHandle(kShown), 2), BM_CLICK, 0, 0);
    pumpFor(150ms);

    EXPECT_TRUE(loadedAgain);
    EXPECT_TRUE(ui->isLoaded(kShown)) << "what loadWindow answered holds afterwards";
    EXPECT_TRUE(IsWindow(ui->windowHandle(kShown)));
    EXPECT_EQ(created, 1) << "the destruction was taken back: no second instance";

    ui->destroyWindow(kShown);
    EXPECT_TRUE(pumpUntil([&] { return !ui->isLoaded(kShown); })) << "a later destroyWindow still destroys it";
}

TEST_F(Lifecycle, AnUnloadedWindowCanBeLoadedAgainFreshFromItsLayout) {
    int created = 0;
    ui->onCreated(kHost, [&] { ++created; });
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    // The text is changed before unloading. After reloading, the button shows "OK" again, because
    // a fresh load rebuilds the window from its layout.
    ui->setText(kHost, "ok", "changed");
    ui->destroyWindow(kHost);
    ASSERT_TRUE(pumpUntil([&] { return !ui->isLoaded(kHost); }));

    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));

    EXPECT_EQ(created, 2);
    EXPECT_EQ(ui->text(kHost, "ok"), "OK");
}

TEST_F(Lifecycle, TheLoopEndsWithCodeZeroOnlyWhenTheLastWindowIsGone) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    ASSERT_TRUE(ui->loadWindow(kShown, nullptr, false));
    int ticks = 0;
    // Trace of the ticks: tick 1 requests kShown's destruction, and the loop goes on because kHost
    // remains. Tick 5 requests kHost's destruction, the last window, so run returns. If ticks is
    // exactly 5, the loop ended before kHost's clock ticked again.
    ui->onTick(kHost, "clock", [&] {
        ++ticks;
        if (ticks == 1) {
            ui->destroyWindow(kShown);
        } else if (ticks == 5) {
            EXPECT_TRUE(ui->isLoaded(kHost)) << "one window is left: the loop goes on";
            ui->destroyWindow(kHost);
        }
    });
    // Bound the test: a loop that never ends would be a failure, not a hang.
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); });

    const int code = ui->run();

    KillTimer(nullptr, watchdog);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ticks, 5);
}

// With no window loaded, run returns 0 at once.
TEST_F(Lifecycle, TheLoopDoesNotStartWithoutALoadedWindow) { EXPECT_EQ(ui->run(), 0); }

TEST_F(Lifecycle, NoQuitBeforeTheMainLoopHasStarted) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    ui->destroyWindow(kHost);
    ASSERT_TRUE(pumpUntil([&] { return !ui->isLoaded(kHost); }));
    // The last window goes away outside run. quitSeen shows that no WM_QUIT was posted for it.
    pumpFor(50ms);
    EXPECT_FALSE(quitSeen);
}

TEST_F(Lifecycle, AModalDialogDisablesTheOtherWindowsWhileOtherTimersTick) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND host = ui->windowHandle(kHost);
    int hostTicks = 0;
    int hostTicksWhileModal = 0;
    bool hostDisabledWhileModal = false;
    bool dialogOwned = false;
    ui->onTick(kHost, "clock", [&] { ++hostTicks; });
    // The dialog's clock has a period of 0 in its layout and is started here at 40 ms. On the
    // sixth tick, about 240 ms later, the host's 30 ms clock has already ticked inside the modal
    // loop.
    ui->onCreated(kDialog, [&] { ui->setTimerPeriod(kDialog, "clock", 40); });
    int dialogTicks = 0;
    ui->onTick(kDialog, "clock", [&] {
        if (++dialogTicks == 6) {
            hostDisabledWhileModal = !IsWindowEnabled(host);
            hostTicksWhileModal = hostTicks;
            const HWND dialog = ui->windowHandle(kDialog);
            // This is true only when the dialog has an owner and that owner is not kHost, even
            // though kHost was passed as the parent layout.
            dialogOwned = GetWindow(dialog, GW_OWNER) != nullptr && GetWindow(dialog, GW_OWNER) != host;
            // The clock is stopped before the destruction request, so no seventh tick can arrive
            // while the request waits.
            ui->setTimerPeriod(kDialog, "clock", 0);
            ui->destroyWindow(kDialog);
        }
    });

    // A modal load blocks in a nested loop. It returns only once the dialog has been unloaded.
    const bool loaded = ui->loadWindow(kDialog, &kHost, true);

    EXPECT_TRUE(loaded);
    EXPECT_FALSE(ui->isLoaded(kDialog)) << "loadWindow returns only once the dialog is unloaded";
    EXPECT_EQ(dialogTicks, 6);
    EXPECT_TRUE(hostDisabledWhileModal);
    EXPECT_GT(hostTicksWhileModal, 0) << "the other window's timer ticks inside the nested loop";
    EXPECT_TRUE(dialogOwned) << "a dialog has no owner among the program's windows, and no taskbar button";
    EXPECT_TRUE(IsWindowEnabled(host)) << "its earlier enabled state comes back";
}

TEST_F(Lifecycle, AModalDialogGivesBackADisabledWindowItsDisabledState) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND host = ui->windowHandle(kHost);
    EnableWindow(host, FALSE);
    // The dialog asks to be destroyed as soon as it is created, so the modal loop ends at once.
    // The host, disabled by the test beforehand, must come back disabled.
    ui->onCreated(kDialog, [&] { ui->destroyWindow(kDialog); });

    ui->loadWindow(kDialog, nullptr, true);

    EXPECT_FALSE(IsWindowEnabled(host));
}

TEST_F(Lifecycle, ClosingAModalDialogEndsItsLoopAndEnablesTheOthers) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND host = ui->windowHandle(kHost);
    // The posted WM_CLOSE is handled inside the modal loop. With no close query registered, the
    // dialog is destroyed and the loop ends.
    ui->onCreated(kDialog, [&] { PostMessageW(ui->windowHandle(kDialog), WM_CLOSE, 0, 0); });

    ui->loadWindow(kDialog, nullptr, true);

    EXPECT_FALSE(ui->isLoaded(kDialog));
    EXPECT_TRUE(IsWindowEnabled(host));
}

TEST_F(Lifecycle, AQuitInsideAModalLoopEndsItAndReachesTheOuterLoop) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    // The quit is posted while the dialog is being created. The modal loop ends on it and leaves
    // the dialog loaded.
    ui->onCreated(kDialog, [] { PostQuitMessage(7); });

    ui->loadWindow(kDialog, nullptr, true);

    EXPECT_TRUE(ui->isLoaded(kDialog)) << "the loop ended on WM_QUIT, not on unload";
    MSG message{};
    // Peeking removes the WM_QUIT that was left in the queue and reads its exit code.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is left for the outer loop";
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(Lifecycle, DestroyingTheOuterWindowInsideAModalLoopEndsTheProgramCleanly) {
    // The shape of a cancel from a reminder: the window whose handler opened
    // the dialog is destroyed first, then the dialog; the handler resumes
    // after both are gone, and the loop then ends with code 0.
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    // The host's clock keeps ticking inside the modal loop. opened makes sure that only the first
    // tick opens a dialog.
    bool opened = false;
    // The value starts as true, so a false result shows that the line after the modal load really
    // ran.
    bool hostLoadedAfterModal = true;
    ui->onTick(kHost, "clock", [&] {
        if (opened) {
            return;
        }
        opened = true;
        ui->loadWindow(kDialog, &kHost, true);
        hostLoadedAfterModal = ui->isLoaded(kHost);
    });
    ui->onCreated(kDialog, [&] {
        // Loading the loaded host again answers true and changes nothing. Both destructions are
        // then requested, the host's first.
        ui->loadWindow(kHost, nullptr, false);
        ui->destroyWindow(kHost);
        ui->destroyWindow(kDialog);
    });
    // This is the same 10 s bound as in the loop test. A run that does not end returns 99 and
    // fails.
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); });

    const int code = ui->run();

    KillTimer(nullptr, watchdog);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(hostLoadedAfterModal);
    EXPECT_FALSE(ui->isLoaded(kHost));
    EXPECT_FALSE(ui->isLoaded(kDialog));
}

TEST_F(Lifecycle, ACloseRefusedByItsHandlerLeavesTheWindowAlone) {
    int queries = 0;
    ui->onCloseQuery(kHost, [&] {
        ++queries;
        return false;
    });
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND handle = ui->windowHandle(kHost);

    // The close query answers false, so the window survives. It also stays hidden: the refused
    // close does not show it.
    SendMessageW(handle, WM_CLOSE, 0, 0);

    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_FALSE(IsWindowVisible(handle));
}

TEST_F(Lifecycle, ACloseAllowedOrUnansweredDestroysTheWindow) {
    // The loop runs twice, first with no handler and then with a handler that answers true. Each
    // pass loads kHost afresh, because the pass before destroyed it.
    for (const bool withHandler : {false, true}) {
        SCOPED_TRACE(withHandler ? "handler answers true" : "no handler");
        if (withHandler) {
            ui->onCloseQuery(kHost, [] { return true; });
        }
        ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
        const HWND handle = ui->windowHandle(kHost);
        SendMessageW(handle, WM_CLOSE, 0, 0);
        // Unlike destroyWindow, an allowed WM_CLOSE destroys the window within the SendMessageW
        // call itself.
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_FALSE(ui->isLoaded(kHost));
    }
}

TEST_F(Lifecycle, TheEndOfSessionQueryIsAnsweredFromTheCloseQuery) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND handle = ui->windowHandle(kHost);
    EXPECT_EQ(SendMessageW(handle, WM_QUERYENDSESSION, 0, 0), TRUE) << "no handler";

    // A new close-query handler replaces the earlier one: the answer goes from FALSE to TRUE as
    // the handlers change.
    ui->onCloseQuery(kHost, [] { return false; });
    EXPECT_EQ(SendMessageW(handle, WM_QUERYENDSESSION, 0, 0), FALSE);

    ui->onCloseQuery(kHost, [] { return true; });
    EXPECT_EQ(SendMessageW(handle, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(IsWindow(handle)) << "the query closes nothing";
    SendMessageW(handle, WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(IsWindow(handle)) << "nor does WM_ENDSESSION";
}

TEST_F(Lifecycle, AHookSeesEveryMessageBeforeTheWindowAndSwallowsNone) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND handle = ui->windowHandle(kHost);
    bool sessionEnding = false;
    // The hook sets sessionEnding on WM_QUERYENDSESSION. The close query returns that flag, so a
    // TRUE answer shows that the hook ran before the query.
    ui->hookWindowProcedure(kHost, [&](unsigned message) {
        if (message == kWmQueryEndSession) {
            sessionEnding = true;
        }
    });
    ui->onCloseQuery(kHost, [&] { return sessionEnding; });

    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(handle)) << "closes are refused before the session ends";
    EXPECT_EQ(SendMessageW(handle, WM_QUERYENDSESSION, 0, 0), TRUE)
        << "the hook marks the session before the close query runs";
    // The title "host" has four characters, so the window's own handling still answers
    // WM_GETTEXTLENGTH.
    EXPECT_EQ(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0), 4) << "other messages still reach the window";

    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(Lifecycle, EscapeSendsACloseWhereverTheFocusIs) {
    int queries = 0;
    ui->onCloseQuery(kShown, [&] {
        ++queries;
        return false;
    });
    ASSERT_TRUE(ui->loadWindow(kShown, nullptr, false));
    const HWND button = testing_support::controlHandle(ui->windowHandle(kShown), 2);
    ASSERT_NE(button, nullptr);

    // Esc is pressed once on the focused button and once on the window. Each press raises one
    // close query, and the refusal keeps the window for the second press.
    pressKey(button, VK_ESCAPE);
    pressKey(ui->windowHandle(kShown), VK_ESCAPE);

    EXPECT_EQ(queries, 2);
}

TEST_F(Lifecycle, EscapeRaisesNoCloseQueryWhereTheLayoutSaysNot) {
    // clang-format off
    const WindowLayout kStaysOpen{.title = "stays open", .width = 180, .height = 120, .visible = true,
                                  .escCloses = false, .controls = kTickingControls};
    // clang-format on
    int queries = 0;
    ui->onCloseQuery(kStaysOpen, [&] {
        ++queries;
        return false;
    });
    ASSERT_TRUE(ui->loadWindow(kStaysOpen, nullptr, false));
    const HWND button = testing_support::controlHandle(ui->windowHandle(kStaysOpen), 2);
    ASSERT_NE(button, nullptr);

    // With escCloses false, neither press reaches the close query, and the window stays loaded.
    pressKey(button, VK_ESCAPE);
    pressKey(ui->windowHandle(kStaysOpen), VK_ESCAPE);

    EXPECT_EQ(queries, 0);
    EXPECT_TRUE(ui->isLoaded(kStaysOpen));
}

TEST_F(Lifecycle, ADestroyedWindowsTimerStops) {
    int ticks = 0;
    ui->onTick(kHost, "clock", [&] { ++ticks; });
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    ui->destroyWindow(kHost);
    ASSERT_TRUE(pumpUntil([&] { return !ui->isLoaded(kHost); }));
    // Ticks are counted from the moment the window is unloaded. Pumping 150 ms, about five periods
    // of 30 ms, must add none.
    const int atDestruction = ticks;
    pumpFor(150ms);
    EXPECT_EQ(ticks, atDestruction);
}

TEST_F(Lifecycle, ATimerPeriodCanBeStoppedAndRestarted) {
    int ticks = 0;
    ui->onTick(kHost, "clock", [&] { ++ticks; });
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    ASSERT_TRUE(pumpUntil([&] { return ticks >= 2; })) << "a layout period above 0 starts at creation";

    // A period of 0 stops the clock, and the 20 ms period set afterwards starts it again.
    ui->setTimerPeriod(kHost, "clock", 0);
    const int stoppedAt = ticks;
    pumpFor(150ms);
    EXPECT_EQ(ticks, stoppedAt);

    ui->setTimerPeriod(kHost, "clock", 20);
    EXPECT_TRUE(pumpUntil([&] { return ticks >= stoppedAt + 2; }));
}

// A window short of a control (its count label, its timer) is not a
// window: the load fails, nothing of it is left on screen or in the
// toolkit, none of its events is raised and the dialog disables nothing.
TEST_F(Lifecycle, AControlThatCannotBeMadeFailsTheWholeLoad) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND host = ui->windowHandle(kHost);
    // If a load went ahead wrongly, this destruction request would end its modal loop, so the test
    // still returns.
    ui->onCreated(kWhole, [&] {
        events.push_back("created");
        ui->destroyWindow(kWhole); // ends the modal loop of a load that should not have been
    });
    ui->onDestroyed(kWhole, [&] { events.push_back("destroyed"); });
    // kLabelClass and kTimerClass are refused in turn, one per pass.
    for (const wchar_t* refused : {kLabelClass, kTimerClass}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring{refused}));
        events.clear();
        const int refusalsBefore = RefusedControl::refusals();
        {
            // The refusal lives only in this scope, so the checks below and the final load run
            // without it.
            RefusedControl refusal{refused};
            ASSERT_TRUE(refusal.installed()) << GetLastError();
            EXPECT_FALSE(ui->loadWindow(kWhole, &kHost, true));
        }
        // Exactly one more refusal: the refused class occurs once in kWhole, and the load asks for
        // it once.
        EXPECT_EQ(RefusedControl::refusals(), refusalsBefore + 1) << "the control was asked for and refused";
        EXPECT_FALSE(ui->isLoaded(kWhole));
        EXPECT_EQ(ui->windowHandle(kWhole), nullptr);
        EXPECT_TRUE(windowsTitled(L"whole").empty()) << "no half-made window is left";
        EXPECT_TRUE(events.empty()) << events.front();
        EXPECT_TRUE(IsWindowEnabled(host)) << "a dialog that never loaded disables nothing";
    }

    // The same layout loads once its controls can be made.
    events.clear();
    // With nothing refused, the modal load succeeds. Its created handler asks for destruction,
    // which ends the loop with created followed by destroyed.
    EXPECT_TRUE(ui->loadWindow(kWhole, &kHost, true));
    EXPECT_EQ(events, (std::vector<std::string>{"created", "destroyed"}));
    EXPECT_TRUE(IsWindowEnabled(host));
}

// A countdown whose timer Windows refuses when its created handler starts it
// would stand still on screen with the other windows disabled: the load
// fails as for a control that cannot be made. Nothing of it is left, nothing
// is disabled, and no event follows its created one (no destroyed: it was
// never loaded).
TEST_F(Lifecycle, ATimerRefusedWhileTheWindowLoadsFailsTheLoad) {
    ASSERT_TRUE(ui->loadWindow(kHost, nullptr, false));
    const HWND host = ui->windowHandle(kHost);
    // refuse is true for the first load only. It makes the created handler destroy the clock
    // control before the timer is started.
    bool refuse = true;
    bool started = false;
    ui->onCreated(kWhole, [&] {
        events.push_back("created");
        if (refuse) {
            // Windows refuses SetTimer for a window that is gone.
            DestroyWindow(testing_support::controlOf(ui->windowHandle(kWhole), kWhole, "clock"));
        }
        // With the clock control gone, Windows refuses the timer, and the load fails. In the
        // second load, the timer starts with a 1000 ms period.
        ui->setTimerPeriod(kWhole, "clock", 1000);
    });
    ui->onDestroyed(kWhole, [&] { events.push_back("destroyed"); });
    // The first tick, about 1000 ms into the second load, records the start and ends its modal
    // loop.
    ui->onTick(kWhole, "clock", [&] {
        started = true;
        ui->destroyWindow(kWhole);
    });
    // A load that wrongly went ahead would wait in its modal loop for ever:
    // the window is closed from outside after a while.
    const UINT_PTR bound = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) {
        for (HWND window : windowsTitled(L"whole")) {
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
    });
    ASSERT_NE(bound, 0u);

    const bool loaded = ui->loadWindow(kWhole, &kHost, true);

    EXPECT_FALSE(loaded);
    EXPECT_FALSE(ui->isLoaded(kWhole));
    EXPECT_TRUE(windowsTitled(L"whole").empty()) << "a window that cannot count is left";
    // Only created is recorded. A load that fails raises no destroyed event, because the window
    // never counted as loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"created"}));
    EXPECT_TRUE(IsWindowEnabled(host)) << "a dialog that never loaded disables nothing";

    // Loaded again with a timer that starts, it counts.
    refuse = false;
    events.clear();
    EXPECT_TRUE(ui->loadWindow(kWhole, &kHost, true));
    // The bound is killed once both loads have returned.
    KillTimer(nullptr, bound);
    EXPECT_TRUE(started);
    EXPECT_EQ(events, (std::vector<std::string>{"created", "destroyed"}));
    EXPECT_TRUE(IsWindowEnabled(host));
}

} // namespace
} // namespace tavmoor::toolkit::win32
