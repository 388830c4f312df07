// A test double of the window toolkit. It keeps the state the program can
// observe (loaded windows, control texts, check states, menu checks,
// visibility, position state, timer periods), lets a test raise any event as
// the message loop would, and records every operation the program calls, in
// order, as readable lines in `calls` (names and texts as GBK bytes), e.g.
//   "setFocus 编辑框1", "setSelectedLength 编辑框1 3",
//   "messageBox 时间设置错误！ flags=0x10", "event lostFocus 编辑框1",
//   "setTrayIcon Tavmoor bytes=99678 tooltip=Tavmoor" (the size of the file its
//   source gives), "popUpMenuAtTray Tavmoor 托盘菜单".
// Reads are not recorded. Window-level lines name the window by its title.
//
// Every control and menu item name must be one its window's layout holds
// (and a timer, check box or edit box where the operation needs one): any
// other adds a test failure that names the operation, the window and the name.
//
// Simplifications, against the real toolkit's contract:
// - destroyWindow handles its posted request at once: the destroyed event
//   runs and the window is unloaded before the call returns.
// - A modal loadWindow runs the test's `duringModal` action for that window
//   in place of the nested message loop, then returns; messageBox runs
//   `duringMessageBox`, if set, in place of the box's loop.
// - endProgram throws ProgramEnded, the only way a double can leave a
//   [[noreturn]] call.
// - Time is the test's: `tickCount` stands for the system's millisecond tick
//   count, read when a window is shown or activated and when a key is pressed.
// - Which keys a key guard ignores is decided by the toolkit's own KeyGuard
//   (key_guard.h), handed the same restarts and key events as a window.
#pragma once

#include "toolkit/key_guard/key_guard.h"
#include "toolkit/layout.h"
#include "toolkit/toolkit.h"
#include "toolkit/tray/tray_icon.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace tavmoor::fakes {

// Thrown by FakeToolkit::endProgram.
struct ProgramEnded {
    int code = 0;
};

// The shell's notification area for one window's icon: it shows an icon
// once (an add of an icon already there is refused, as the shell refuses
// it) until it is removed or the taskbar goes away. While `refusing` points
// at true (a taskbar that is not ready yet), it refuses every add.
class FakeNotifyArea : public toolkit::NotifyArea {
public:
    toolkit::IconHandle makeIcon(toolkit::Bytes icoFile) override { return icoFile.empty() ? 0 : ++made_; }
    int iconSize() const override { return 16; }
    void destroyIcon(toolkit::IconHandle) override {}
    bool add(toolkit::IconHandle icon, std::string_view tooltip) override;
    bool modify(toolkit::IconHandle icon, std::string_view tooltip) override;
    bool remove() override { return std::exchange(shown, false); }
    void setRetryTimer(bool running) override { retrying = running; }

    bool shown = false;
    bool retrying = false;
    std::string tooltip;
    const bool* refusing = nullptr;
    int addsTried = 0; // every add asked for, taken or refused

private:
    toolkit::IconHandle made_ = 0;
};

// Joins the parts of a call line with single spaces: call("setFocus", gbk::编辑框1).
std::string call(std::initializer_list<std::string_view> parts);

class FakeToolkit : public toolkit::Toolkit {
public:
    using WindowLayout = toolkit::WindowLayout;
    using Text = toolkit::Text;

    // What the program can observe of one loaded window.
    struct WindowState {
        bool visible = false;
        toolkit::PositionState positionState = toolkit::PositionState::normal;
        bool alwaysOnTop = false;
        bool enterMovesFocus = false;
        bool enabled = true;
        std::map<std::string, Text, std::less<>> texts;
        std::map<std::string, bool, std::less<>> checks;
        std::map<std::string, bool, std::less<>> menuChecks;
        std::map<std::string, int, std::less<>> timerPeriods;
        std::map<std::string, int, std::less<>> selectedLengths;
        std::map<std::string, int, std::less<>> keyGuards;
        // The key guards, started over when the window is shown, activated
        // other than by a click, or the person is back at the screen.
        toolkit::KeyGuard keyGuard;
        // The button Space pushed (it clicks as Space comes up); empty: none.
        std::string pushed;
        std::string focus;
        toolkit::MessageObserver hook;
        // Where the tray icon's .ico file comes from (null: no icon), and its tooltip.
        toolkit::IcoSource trayIcon = nullptr;
        Text trayTooltip;
        // Windows this window disabled as a modal dialog, with their earlier state.
        std::map<const WindowLayout*, bool> disabled;
    };

    struct MessageBoxCall {
        Text text;
        toolkit::BoxFlags flags = toolkit::BoxFlags::ok;
        std::optional<Text> title;
    };

    // Raising events, as the message loop would. Each is recorded as
    // "event <name> <window title or control>"; with no handler bound it does nothing.
    void raiseCreated(const WindowLayout& window);
    void raiseMoved(const WindowLayout& window);
    void raiseSizeChanged(const WindowLayout& window);
    void raiseDestroyed(const WindowLayout& window);
    // The handler's answer; true (the close goes ahead) when none is bound.
    bool raiseCloseQuery(const WindowLayout& window);
    void raiseTrayEvent(const WindowLayout& window, toolkit::TrayEvent event);
    void raiseClicked(const WindowLayout& window, std::string_view control);
    void raiseLostFocus(const WindowLayout& window, std::string_view control);
    void raiseTick(const WindowLayout& window, std::string_view timer);
    void raiseMenuSelected(const WindowLayout& window, std::string_view item);
    // A message reaching the window's procedure: calls the hooked observer, if any.
    void raiseWindowMessage(const WindowLayout& window, unsigned message);
    // The window activated: by a click on it, or otherwise (the window in
    // front of it closed, Alt+Tab), which starts its key guards over at
    // `tickCount`, as the toolkit does; a click leaves them as they are.
    void raiseActivated(const WindowLayout& window, bool byClick);
    // The person may be back at the screen (a wake, the display on again, an
    // unlock): every loaded window's key guards start over at `tickCount`.
    void raiseReturnToScreen();
    // A press, a repeat or a release of Space or Enter at `tickCount` at the
    // window's `control`, as a focused button takes it unless the key guard
    // (key_guard.h) ignores it: Space going down pushes the button, coming up
    // clicks the button it pushed. Enter clicks no button: none of the
    // layouts' buttons is a default push button. Whether it clicked.
    bool raiseKey(const WindowLayout& window, std::string_view control, toolkit::GuardedKey key,
                  toolkit::KeyStroke stroke);
    // Space pressed and released at `tickCount`. Whether it clicked.
    bool raiseKeyPress(const WindowLayout& window, std::string_view control);
    // The taskbar created again (Explorer restarted): the icons it showed
    // are gone, and each window's tray icon hears TaskbarCreated, as the
    // toolkit's tray icon does.
    void raiseTaskbarCreated();
    // Whether the notification area shows the window's tray icon now.
    bool trayIconShown(const WindowLayout& window) const;
    // The adds of every window's tray icon asked for so far, taken or refused.
    int trayAddsTried() const;
    // `ms` pass on the tray icons' retry timers, each running at the
    // toolkit's own period: each period that ends retries a refused icon.
    void passTrayTime(int ms);

    // Loads a window fresh from its layout without raising any event, for a
    // test that starts with the window already there.
    void markLoaded(const WindowLayout& window);
    // The state of a loaded window, for setting up and checking; loads it
    // (markLoaded) when it is not loaded yet.
    WindowState& state(const WindowLayout& window);

    // Recorded calls, in order, and the message boxes shown.
    std::vector<std::string> calls;
    // Every loadWindow, in order: the window, and whether it was loaded already.
    std::vector<std::pair<const WindowLayout*, bool>> loads;
    std::vector<MessageBoxCall> messageBoxes;
    // How often each control's text was read, by control name.
    std::map<std::string, int, std::less<>> textReads;
    int messageBoxAnswer = 1; // IDOK
    // The system's millisecond tick count, as the test sets it.
    std::uint32_t tickCount = 0;
    toolkit::SkinScheme controlSkin = toolkit::SkinScheme::off;
    // Set when the last loaded window was destroyed (the toolkit's quit message).
    bool quitPosted = false;
    // While true, the notification area refuses every add (its taskbar not ready).
    bool trayAreaRefuses = false;
    // Runs inside a modal loadWindow of that window, in place of the nested loop.
    std::map<const WindowLayout*, std::function<void()>> duringModal;
    // Runs inside messageBox while the box is open, in place of its nested loop.
    std::function<void()> duringMessageBox;
    // Windows whose creation fails: loadWindow answers false.
    std::set<const WindowLayout*> failingLoads;
    // Controls that cannot be made: loading their window fails as a whole.
    std::set<std::pair<const WindowLayout*, std::string>> failingControls;
    // Timers Windows refuses to start: started while their window loads
    // (from its created, moved or size-changed handler), the load fails and
    // the window is gone, with no destroyed event; later, only recorded.
    std::set<std::pair<const WindowLayout*, std::string>> refusedTimers;

    // toolkit::Toolkit
    void onCreated(const WindowLayout& window, toolkit::Action handler) override;
    void onMoved(const WindowLayout& window, toolkit::Action handler) override;
    void onSizeChanged(const WindowLayout& window, toolkit::Action handler) override;
    void onDestroyed(const WindowLayout& window, toolkit::Action handler) override;
    void onCloseQuery(const WindowLayout& window, toolkit::CloseQuery handler) override;
    void onTrayEvent(const WindowLayout& window, toolkit::TrayHandler handler) override;
    void onClicked(const WindowLayout& window, std::string_view control, toolkit::Action handler) override;
    void onLostFocus(const WindowLayout& window, std::string_view control, toolkit::Action handler) override;
    void onTick(const WindowLayout& window, std::string_view timer, toolkit::Action handler) override;
    void onMenuSelected(const WindowLayout& window, std::string_view item, toolkit::Action handler) override;

    bool isLoaded(const WindowLayout& window) const override;
    bool visible(const WindowLayout& window) override;
    void setVisible(const WindowLayout& window, bool visible) override;
    toolkit::PositionState positionState(const WindowLayout& window) override;
    void setPositionState(const WindowLayout& window, toolkit::PositionState state) override;
    void setAlwaysOnTop(const WindowLayout& window, bool onTop) override;
    toolkit::IcoSource icon(const WindowLayout& window) override;
    void setEnterMovesFocus(const WindowLayout& window, bool on) override;
    void hookWindowProcedure(const WindowLayout& window, toolkit::MessageObserver observer) override;

    Text text(const WindowLayout& window, std::string_view control) override;
    void setText(const WindowLayout& window, std::string_view control, const Text& text) override;
    bool checked(const WindowLayout& window, std::string_view checkBox) override;
    void setChecked(const WindowLayout& window, std::string_view checkBox, bool checked) override;
    void setSelectedLength(const WindowLayout& window, std::string_view editBox, int length) override;
    void setTimerPeriod(const WindowLayout& window, std::string_view timer, int milliseconds) override;
    void setFocus(const WindowLayout& window, std::string_view control) override;
    void setKeyGuard(const WindowLayout& window, std::string_view control, int milliseconds) override;
    void announce(const WindowLayout& window, std::string_view control) override;

    bool menuChecked(const WindowLayout& window, std::string_view item) override;
    void setMenuChecked(const WindowLayout& window, std::string_view item, bool checked) override;

    int messageBox(const Text& text, toolkit::BoxFlags flags, const std::optional<Text>& title = {}) override;
    bool setControlSkin(toolkit::SkinScheme scheme) override;
    bool loadWindow(const WindowLayout& window, const WindowLayout* parent, bool asDialog) override;
    void destroyWindow(const WindowLayout& window) override;
    [[noreturn]] void endProgram(int exitCode) override;
    void setTrayIcon(const WindowLayout& window, toolkit::IcoSource icoFile, const Text& tooltip) override;
    void popUpMenuAtTray(const WindowLayout& window, std::string_view menu) override;

private:
    enum class Event { created, moved, sizeChanged, destroyed, clicked, lostFocus, tick, menuSelected };
    using HandlerKey = std::tuple<const WindowLayout*, Event, std::string>;

    void bind(const WindowLayout& window, Event event, std::string_view name, toolkit::Action handler);
    void raise(const WindowLayout& window, Event event, std::string_view name, std::string_view line);
    WindowState* find(const WindowLayout& window);
    void requireControl(const WindowLayout& window, std::string_view name, std::optional<toolkit::ControlKind> kind,
                        std::string_view operation);
    void requireMenuItem(const WindowLayout& window, std::string_view item, std::string_view operation);
    void record(std::initializer_list<std::string_view> parts);
    bool controlFails(const WindowLayout& window);
    void disableOthersFor(const WindowLayout& dialog);
    void restoreDisabledBy(const WindowLayout& dialog);
    void restartKeyGuard(WindowState& state);

    std::map<HandlerKey, toolkit::Action> handlers_;
    std::map<const WindowLayout*, toolkit::CloseQuery> closeQueries_;
    std::map<const WindowLayout*, toolkit::TrayHandler> trayHandlers_;
    std::map<const WindowLayout*, WindowState> loaded_;
    // Each window's tray icon, by the toolkit's own rules, over the area double.
    struct Tray {
        FakeNotifyArea area;
        toolkit::TrayIcon icon{area};
        int retryMs = 0; // run on the retry timer since it last fired
    };
    std::map<const WindowLayout*, std::unique_ptr<Tray>> trays_;
    // The window whose load events are running, and whether a timer was refused meanwhile.
    const WindowLayout* loading_ = nullptr;
    bool loadRefused_ = false;
};

} // namespace tavmoor::fakes
