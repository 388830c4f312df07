// The range check of the shutdown time on the real main window: the toolkit
// raises an edit box's lost-focus event after the focus change, so the
// check's message box neither chains, nor eats a click, nor shows when the
// window itself went away.
#include "toolkit_fixture.h"

#include "layouts/roles.h"
#include "support/real_input.h"

#include "layouts/layouts.h"
#include "schedule/range_check.h"
#include "toolkit/geometry.h"

#include <atomic>
#include <optional>
#include <set>
#include <thread>

namespace tavmoor::toolkit::win32 {

using layouts::MainWindow;

namespace {

using namespace std::chrono_literals;
using layouts::mainWindow;
using testing_support::ToolkitTest;

// Watches the GUI thread for message boxes from a thread of its own, counts
// each one once and, unless told otherwise, dismisses it with OK after a
// short while.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(DWORD guiThread, bool dismiss = true)
        : guiThread_(guiThread), dismiss_(dismiss), thread_([this] { watch(); }) {}
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;
    ~MessageBoxWatcher() {
        stop_ = true;
        thread_.join();
    }
    int seen() const { return seen_; }
    // The box open right now, if any.
    HWND open() const { return open_; }

private:
    static BOOL CALLBACK findBox(HWND window, LPARAM param) {
        wchar_t name[16]{};
        GetClassNameW(window, name, 16);
        if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window)) {
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        }
        return TRUE;
    }

    void watch() {
        std::set<HWND> counted;
        auto shownAt = std::chrono::steady_clock::now();
        while (!stop_) {
            HWND box = nullptr;
            EnumThreadWindows(guiThread_, findBox, reinterpret_cast<LPARAM>(&box));
            open_ = box;
            if (box != nullptr && counted.insert(box).second) {
                ++seen_;
                shownAt = std::chrono::steady_clock::now();
            }
            if (box != nullptr && dismiss_ && std::chrono::steady_clock::now() - shownAt > 150ms) {
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                counted.insert(box);
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    const DWORD guiThread_;
    const bool dismiss_;
    std::atomic<bool> stop_{false};
    std::atomic<int> seen_{0};
    std::atomic<HWND> open_{nullptr};
    std::thread thread_;
};

class RangeCheck : public ToolkitTest {
protected:
    // The main window shown and active, with the range checks bound as the
    // program binds them. A check that chains stops after a few boxes, so a
    // failing test ends instead of hanging.
    void showMain(const std::string& hour, const std::string& minute, bool dismiss = true) {
        watcher.emplace(GetCurrentThreadId(), dismiss);
        ui->onLostFocus(mainWindow(), MainWindow::hourField, [this] {
            events.push_back("hour check");
            if (watcher->seen() < kChainBound) {
                schedule::checkHour(*ui);
            }
        });
        ui->onLostFocus(mainWindow(), MainWindow::minuteField, [this] {
            events.push_back("minute check");
            if (watcher->seen() < kChainBound) {
                schedule::checkMinute(*ui);
            }
        });
        ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
        main = ui->windowHandle(mainWindow());
        ui->setVisible(mainWindow(), true);
        SetForegroundWindow(main);
        pumpFor(100ms);
        ui->setText(mainWindow(), MainWindow::hourField, hour);
        ui->setText(mainWindow(), MainWindow::minuteField, minute);
        ui->setFocus(mainWindow(), MainWindow::hourField);
        pumpFor(50ms);
        events.clear();
    }

    HWND control(std::string_view name) const {
        const auto index = findControl(mainWindow().controls, name);
        return index ? testing_support::controlHandle(main, controlId(*index)) : nullptr;
    }

    // Pumps until no box is open and none has been for a while.
    void settle() {
        pumpFor(600ms);
        pumpUntil([&] { return watcher->open() == nullptr; }, 5s);
        pumpFor(400ms);
    }

    static constexpr int kChainBound = 4;
    std::optional<MessageBoxWatcher> watcher;
    HWND main = nullptr;
};

TEST_F(RangeCheck, BothFieldsOutOfRangeATabBringsOneMessageAndTheFocusBack) {
    showMain("25", "61");
    pressKey(GetFocus(), VK_TAB);
    settle();

    EXPECT_EQ(watcher->seen(), 1) << "one message per departure, never a chain";
    EXPECT_EQ(GetFocus(), control(MainWindow::hourField)) << "the focus is back in the hour field";
    DWORD start = 99;
    DWORD end = 99;
    SendMessageW(control(MainWindow::hourField), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u) << "three characters selected: all of 25";
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(events, std::vector<std::string>{"hour check"});

    pressKey(GetFocus(), VK_TAB);
    settle();
    EXPECT_EQ(watcher->seen(), 2) << "the next departure checks again";
}

TEST_F(RangeCheck, AClickThatMovesTheFocusIsDeliveredBeforeTheMessage) {
    showMain("25", "30");
    const HWND save = control(MainWindow::saveButton);
    ui->onClicked(mainWindow(), MainWindow::saveButton,
                  [&] { events.push_back("clicked with " + ui->text(mainWindow(), MainWindow::hourField)); });
    // Synthetic clicks under Wine now and then never arrive: a person whose
    // click did nothing at all would click again, and so does the test.
    for (int attempt = 0; attempt < 3 && events.empty() && watcher->seen() == 0; ++attempt) {
        testing_input::moveCursorToCentreOf(save);
        pumpFor(50ms);
        ASSERT_TRUE(testing_input::leftClick());
        pumpUntil([&] { return !events.empty() || watcher->seen() > 0; }, 1s);
    }
    pumpUntil([&] { return watcher->seen() > 0; }, 3s);
    settle();

    EXPECT_EQ(events, (std::vector<std::string>{"clicked with 25", "hour check"}));
    EXPECT_EQ(watcher->seen(), 1);
    EXPECT_EQ(GetCapture(), nullptr) << "no control holds the mouse afterwards";
    EXPECT_EQ(SendMessageW(save, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "the button is not left pushed";
    EXPECT_EQ(GetFocus(), control(MainWindow::hourField));
}

TEST_F(RangeCheck, LeavingBecauseTheWindowWentAwayShowsNothingAndTheNextDepartureChecks) {
    showMain("25", "30");
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                       nullptr, nullptr);
    SetActiveWindow(other);
    settle();
    EXPECT_EQ(watcher->seen(), 0) << "another window activated";

    SetActiveWindow(main);
    pumpFor(100ms);
    ASSERT_EQ(GetFocus(), control(MainWindow::hourField));
    ui->setVisible(mainWindow(), false);
    settle();
    EXPECT_EQ(watcher->seen(), 0) << "the window hidden";

    ui->setVisible(mainWindow(), true);
    SetActiveWindow(main);
    pumpFor(100ms);
    ASSERT_EQ(GetFocus(), control(MainWindow::hourField));
    ui->setPositionState(mainWindow(), PositionState::minimised);
    settle();
    EXPECT_EQ(watcher->seen(), 0) << "the window minimised";
    DestroyWindow(other);

    ui->setPositionState(mainWindow(), PositionState::normal);
    SetActiveWindow(main);
    pumpFor(100ms);
    ASSERT_EQ(GetFocus(), control(MainWindow::hourField));
    pressKey(GetFocus(), VK_TAB);
    settle();
    EXPECT_EQ(watcher->seen(), 1) << "leaving the field inside the window checks again";
    EXPECT_EQ(events, std::vector<std::string>{"hour check"});
}

TEST_F(RangeCheck, AHandlerSeesTheFieldsTextWhenTheEventIsRaised) {
    showMain("12", "30");
    std::string seen;
    ui->onLostFocus(mainWindow(), MainWindow::hourField, [&] { seen = ui->text(mainWindow(), MainWindow::hourField); });
    SendMessageW(control(MainWindow::hourField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"7"));
    ui->setFocus(mainWindow(), MainWindow::minuteField);
    EXPECT_TRUE(pumpUntil([&] { return !seen.empty(); }, 2s));
    EXPECT_EQ(seen, "7");
}

// While the range message is open the main clock keeps ticking, and a tick
// may load a modal window (the reminder) that runs and closes in the meantime.
TEST_F(RangeCheck, TicksAndAModalLoadRunWhileTheMessageIsOpen) {
    showMain("30", "30", false);
    int ticksWhileOpen = 0;
    bool reminderRan = false;
    ui->onCreated(layouts::reminderWindow(), [&] {
        reminderRan = true;
        ui->destroyWindow(layouts::reminderWindow());
    });
    ui->onTick(mainWindow(), MainWindow::secondTimer, [&] {
        if (watcher->open() == nullptr) {
            return;
        }
        if (++ticksWhileOpen == 3) {
            ui->loadWindow(layouts::reminderWindow(), &mainWindow(), true);
        } else if (ticksWhileOpen == 6) {
            PostMessageW(watcher->open(), WM_COMMAND, IDOK, 0);
        }
    });
    ui->setTimerPeriod(mainWindow(), MainWindow::secondTimer, 40);

    pressKey(GetFocus(), VK_TAB);
    ASSERT_TRUE(pumpUntil([&] { return ticksWhileOpen >= 6; }, 10s));
    settle();

    EXPECT_TRUE(reminderRan) << "the modal window loaded from a tick inside the message box";
    EXPECT_FALSE(ui->isLoaded(layouts::reminderWindow()));
    EXPECT_GE(watcher->seen(), 1);
    EXPECT_EQ(GetFocus(), control(MainWindow::hourField));
    EXPECT_TRUE(IsWindowEnabled(main));
}

} // namespace
} // namespace tavmoor::toolkit::win32
