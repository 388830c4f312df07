/*
 * Implements the toolkit double. Window state lives in loaded_, keyed by the address of its
 * WindowLayout, so a test must pass the very layout object the program uses. Setters and raised
 * events append readable lines to `calls`. Handlers bound by the on* methods are kept per window,
 * event and control name, and the raise* methods run them. A name that the layout does not hold
 * adds a gtest failure, but the call still goes on. loadWindow raises created, moved and size
 * changed in turn, and a refused timer met inside those handlers undoes the load. destroyWindow
 * posts quit when the last window goes, and tray icons are kept per window in trays_, retried as
 * passTrayTime reports time passing.
 */
#include "fakes/fake_toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tavmoor::fakes {
namespace {

using toolkit::WindowLayout;

// Every control gets its layout text, but only timers get a period, and no check box gets a check
// entry, so check boxes read unchecked. Menu items with an empty name get no entry.
FakeToolkit::WindowState freshFrom(const WindowLayout& layout) {
    FakeToolkit::WindowState state;
    state.visible = layout.visible;
    for (const auto& control : layout.controls) {
        state.texts.insert_or_assign(std::string{control.name}, toolkit::Text{control.text});
        if (control.kind == toolkit::ControlKind::timer) {
            state.timerPeriods.insert_or_assign(std::string{control.name}, control.period);
        }
    }
    for (const auto& item : layout.menu) {
        if (!item.name.empty()) {
            state.menuChecks.insert_or_assign(std::string{item.name}, item.checked);
        }
    }
    return state;
}

// Position states as read back: centred reads as normal.
toolkit::PositionState effective(toolkit::PositionState state) {
    return state == toolkit::PositionState::minimised || state == toolkit::PositionState::maximised
               ? state
               : toolkit::PositionState::normal;
}

// The "1"/"0" form used in recorded lines such as "setVisible Main 1".
std::string flag(bool on) { return on ? "1" : "0"; }

// E.g. 16 gives "0x10".
std::string hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", value);
    return buffer;
}

// Looking up a string_view key compiles only for maps with a transparent comparator. An absent key
// yields `fallback`.
template <typename Map>
auto valueOr(const Map& map, std::string_view key, typename Map::mapped_type fallback) {
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

// Covers enum values outside the cases listed.
const char* kindName(toolkit::ControlKind kind) {
    switch (kind) {
    case toolkit::ControlKind::editBox: return "an edit box";
    case toolkit::ControlKind::button: return "a button";
    case toolkit::ControlKind::checkBox: return "a check box";
    case toolkit::ControlKind::groupBox: return "a group box";
    case toolkit::ControlKind::label: return "a label";
    case toolkit::ControlKind::timer: return "a timer";
    }
    return "a control";
}

// GBK names shown as their bytes in hex, after the ASCII ones, so a failure
// reads the same on any terminal.
std::string shown(std::string_view gbk) {
    // Bytes from 0x80 up always take two hex digits, so 0xB0 shows as \xb0 after substr drops the
    // "0x".
    std::string text{"\""};
    for (const char c : gbk) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += "\\x" + hex(byte).substr(2);
        }
    }
    return text + "\"";
}

} // namespace

// Joins the parts with single spaces: {"event", "clicked OK"} gives "event clicked OK". An empty
// later part leaves two spaces in a row.
std::string call(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (const auto part : parts) {
        if (!line.empty()) {
            line += ' ';
        }
        line += part;
    }
    return line;
}

void FakeToolkit::record(std::initializer_list<std::string_view> parts) { calls.push_back(call(parts)); }

// A handler that names a control or a menu item its window's layout does
// not hold would pass against a double that takes any name: the double
// refuses it, as the real toolkit finds nothing by that name.
void FakeToolkit::requireControl(const WindowLayout& window, std::string_view name,
                                 std::optional<toolkit::ControlKind> kind, std::string_view operation) {
    // The first control with that name decides. A wrong kind is reported, and either way the
    // caller carries on with the call.
    for (const auto& control : window.controls) {
        if (control.name == name) {
            if (kind && control.kind != *kind) {
                ADD_FAILURE() << operation << ": " << shown(name) << " of window " << shown(window.title) << " is "
                              << kindName(control.kind) << ", not " << kindName(*kind);
            }
            return;
        }
    }
    ADD_FAILURE() << operation << ": the layout of window " << shown(window.title) << " holds no control "
                  << shown(name);
}

void FakeToolkit::requireMenuItem(const WindowLayout& window, std::string_view item, std::string_view operation) {
    // An empty name always fails, because freshFrom keeps no entry for unnamed items.
    const bool held = !item.empty() && std::any_of(window.menu.begin(), window.menu.end(),
                                                   [item](const auto& held) { return held.name == item; });
    if (!held) {
        ADD_FAILURE() << operation << ": the layout of window " << shown(window.title) << " holds no menu item "
                      << shown(item);
    }
}

FakeToolkit::WindowState* FakeToolkit::find(const WindowLayout& window) {
    // A copy of a layout has a different address and so counts as a different, unloaded window.
    const auto found = loaded_.find(&window);
    return found == loaded_.end() ? nullptr : &found->second;
}

// Replaces any existing state with a fresh one, dropping texts, checks and hooks already set.
void FakeToolkit::markLoaded(const WindowLayout& window) { loaded_.insert_or_assign(&window, freshFrom(window)); }

// Loads the window quietly when needed: no loadWindow line is recorded and no events are raised.
FakeToolkit::WindowState& FakeToolkit::state(const WindowLayout& window) {
    if (!find(window)) {
        markLoaded(window);
    }
    return *find(window);
}

// Binding and raising.

void FakeToolkit::bind(const WindowLayout& window, Event event, std::string_view name, toolkit::Action handler) {
    // One handler per window, event and name, so binding again replaces the earlier one.
    // Window-level events use an empty name.
    handlers_.insert_or_assign(HandlerKey{&window, event, std::string{name}}, std::move(handler));
}

void FakeToolkit::raise(const WindowLayout& window, Event event, std::string_view name, std::string_view line) {
    // The event line is recorded even when no handler is bound.
    calls.push_back(call({"event", line}));
    const auto found = handlers_.find(HandlerKey{&window, event, std::string{name}});
    if (found != handlers_.end()) {
        // A copy: the handler may bind a new one for the same event while it runs.
        const toolkit::Action handler = found->second;
        handler();
    }
}

// clang-format off
void FakeToolkit::onCreated(const WindowLayout& w, toolkit::Action h) { bind(w, Event::created, {}, std::move(h)); }
void FakeToolkit::onMoved(const WindowLayout& w, toolkit::Action h) { bind(w, Event::moved, {}, std::move(h)); }
void FakeToolkit::onSizeChanged(const WindowLayout& w, toolkit::Action h) { bind(w, Event::sizeChanged, {}, std::move(h)); }
void FakeToolkit::onDestroyed(const WindowLayout& w, toolkit::Action h) { bind(w, Event::destroyed, {}, std::move(h)); }
// Close queries and tray events have their own maps because their handlers take other signatures
// than Action.
void FakeToolkit::onCloseQuery(const WindowLayout& w, toolkit::CloseQuery h) { closeQueries_.insert_or_assign(&w, std::move(h)); }
void FakeToolkit::onTrayEvent(const WindowLayout& w, toolkit::TrayHandler h) { trayHandlers_.insert_or_assign(&w, std::move(h)); }
// Control events check the name against the layout when bound, and again when raised.
void FakeToolkit::onClicked(const WindowLayout& w, std::string_view c, toolkit::Action h) { requireControl(w, c, {}, "onClicked"); bind(w, Event::clicked, c, std::move(h)); }
void FakeToolkit::onLostFocus(const WindowLayout& w, std::string_view c, toolkit::Action h) { requireControl(w, c, {}, "onLostFocus"); bind(w, Event::lostFocus, c, std::move(h)); }
void FakeToolkit::onTick(const WindowLayout& w, std::string_view t, toolkit::Action h) { requireControl(w, t, toolkit::ControlKind::timer, "onTick"); bind(w, Event::tick, t, std::move(h)); }
void FakeToolkit::onMenuSelected(const WindowLayout& w, std::string_view c, toolkit::Action h) { requireMenuItem(w, c, "onMenuSelected"); bind(w, Event::menuSelected, c, std::move(h)); }

// raise wraps these lines, so a window titled Main records "event created Main".
void FakeToolkit::raiseCreated(const WindowLayout& w) { raise(w, Event::created, {}, call({"created", w.title})); }
void FakeToolkit::raiseMoved(const WindowLayout& w) { raise(w, Event::moved, {}, call({"moved", w.title})); }
void FakeToolkit::raiseSizeChanged(const WindowLayout& w) { raise(w, Event::sizeChanged, {}, call({"sizeChanged", w.title})); }
void FakeToolkit::raiseDestroyed(const WindowLayout& w) { raise(w, Event::destroyed, {}, call({"destroyed", w.title})); }
void FakeToolkit::raiseClicked(const WindowLayout& w, std::string_view c) { requireControl(w, c, {}, "raiseClicked"); raise(w, Event::clicked, c, call({"clicked", c})); }
void FakeToolkit::raiseLostFocus(const WindowLayout& w, std::string_view c) { requireControl(w, c, {}, "raiseLostFocus"); raise(w, Event::lostFocus, c, call({"lostFocus", c})); }
void FakeToolkit::raiseTick(const WindowLayout& w, std::string_view t) { requireControl(w, t, toolkit::ControlKind::timer, "raiseTick"); raise(w, Event::tick, t, call({"tick", t})); }
void FakeToolkit::raiseMenuSelected(const WindowLayout& w, std::string_view c) { requireMenuItem(w, c, "raiseMenuSelected"); raise(w, Event::menuSelected, c, call({"menuSelected", c})); }
// clang-format on

bool FakeToolkit::raiseCloseQuery(const WindowLayout& window) {
    // With no handler bound, the close is allowed.
    record({"event closeQuery", window.title});
    const auto found = closeQueries_.find(&window);
    if (found == closeQueries_.end()) {
        return true;
    }
    const toolkit::CloseQuery handler = found->second;
    return handler();
}

void FakeToolkit::raiseTrayEvent(const WindowLayout& window, toolkit::TrayEvent event) {
    // The tray event is recorded as the integer value of its enumerator.
    record({"event trayEvent", window.title, std::to_string(static_cast<int>(event))});
    const auto found = trayHandlers_.find(&window);
    if (found != trayHandlers_.end()) {
        const toolkit::TrayHandler handler = found->second;
        handler(event);
    }
}

void FakeToolkit::raiseWindowMessage(const WindowLayout& window, unsigned message) {
    // Message 16 records "event message <title> 0x10". The observer runs only for a loaded window
    // that has a hook.
    record({"event message", window.title, hex(message)});
    if (auto* state = find(window); state && state->hook) {
        const toolkit::MessageObserver observer = state->hook;
        observer(message);
    }
}

void FakeToolkit::raiseActivated(const WindowLayout& window, bool byClick) {
    // Only an activation not made by a click restarts the key guards.
    record({"event activated", window.title, byClick ? "click" : "other"});
    if (auto* state = find(window); state && !byClick) {
        restartKeyGuard(*state);
    }
}

void FakeToolkit::raiseReturnToScreen() {
    record({"event returnToScreen"});
    // Restarts the guards of every loaded window.
    for (auto& [layout, state] : loaded_) {
        restartKeyGuard(state);
    }
}

// A key cut off by the restart lets go of the button it pushed, with no click.
void FakeToolkit::restartKeyGuard(WindowState& state) {
    if (state.keyGuard.restart(tickCount)) {
        state.pushed.clear();
    }
}

// Runs through the key guard, using the control's guard time (0 when none is set). After that,
// only Space can click. A press or a repeat marks the control as pushed. A release clicks only if
// that same control was pushed, and the exchange clears pushed either way. True means a click was
// raised; Enter, and an unloaded window, never click.
bool FakeToolkit::raiseKey(const WindowLayout& window, std::string_view control, toolkit::GuardedKey key,
                           toolkit::KeyStroke stroke) {
    requireControl(window, control, {}, "raiseKey");
    const char* keyName = key == toolkit::GuardedKey::space ? "Space" : "Enter";
    const char* strokeName = stroke == toolkit::KeyStroke::press    ? "press"
                             : stroke == toolkit::KeyStroke::repeat ? "repeat"
                                                                    : "release";
    record({"event key", control, keyName, strokeName});
    auto* state = find(window);
    if (!state || state->keyGuard.ignores({key, stroke, tickCount}, valueOr(state->keyGuards, control, 0))) {
        return false;
    }
    if (key != toolkit::GuardedKey::space) {
        return false;
    }
    if (stroke != toolkit::KeyStroke::release) {
        state->pushed = std::string{control};
        return false;
    }
    if (std::exchange(state->pushed, std::string{}) != control) {
        return false;
    }
    raiseClicked(window, control);
    return true;
}

bool FakeToolkit::raiseKeyPress(const WindowLayout& window, std::string_view control) {
    raiseKey(window, control, toolkit::GuardedKey::space, toolkit::KeyStroke::press);
    // Both strokes carry the same tickCount, and the result is the release's.
    return raiseKey(window, control, toolkit::GuardedKey::space, toolkit::KeyStroke::release);
}

void FakeToolkit::raiseTaskbarCreated() {
    record({"event taskbarCreated"});
    // Every area reads as hidden, so the icon's reaction to the new taskbar has to add it again.
    for (auto& [layout, tray] : trays_) {
        tray->area.shown = false;
        tray->icon.taskbarCreated();
    }
}

bool FakeToolkit::trayIconShown(const WindowLayout& window) const {
    const auto found = trays_.find(&window);
    return found != trays_.end() && found->second->area.shown;
}

int FakeToolkit::trayAddsTried() const {
    int adds = 0;
    for (const auto& [layout, tray] : trays_) {
        adds += tray->area.addsTried;
    }
    return adds;
}

// Time builds up only while an area is retrying; otherwise it is reset. Passing 2.5 times
// kRetryMilliseconds fires two retries and carries the half over. The loop stops early once a
// retry succeeds.
void FakeToolkit::passTrayTime(int ms) {
    for (auto& [layout, tray] : trays_) {
        if (!tray->area.retrying) {
            tray->retryMs = 0;
            continue;
        }
        tray->retryMs += ms;
        while (tray->area.retrying && tray->retryMs >= toolkit::TrayIcon::kRetryMilliseconds) {
            tray->retryMs -= toolkit::TrayIcon::kRetryMilliseconds;
            record({"event trayRetry", layout->title});
            tray->icon.retry();
        }
    }
}

bool FakeNotifyArea::add(toolkit::IconHandle icon, std::string_view text) {
    // Every attempt is counted, failed ones too. `refusing` points at the toolkit's
    // trayAreaRefuses, so a test can change it while icons exist.
    ++addsTried;
    if (shown || icon == 0 || (refusing != nullptr && *refusing)) {
        return false;
    }
    shown = true;
    tooltip = text;
    return true;
}

bool FakeNotifyArea::modify(toolkit::IconHandle icon, std::string_view text) {
    // Works only on an icon already shown; the tooltip is kept only on success.
    if (!shown || icon == 0) {
        return false;
    }
    tooltip = text;
    return true;
}

// Window properties.

bool FakeToolkit::isLoaded(const WindowLayout& window) const { return loaded_.contains(&window); }

bool FakeToolkit::visible(const WindowLayout& window) {
    // An unloaded window reads as hidden.
    const auto* state = find(window);
    return state && state->visible;
}

void FakeToolkit::setVisible(const WindowLayout& window, bool visible) {
    // Recorded even for an unloaded window, which changes nothing.
    record({"setVisible", window.title, flag(visible)});
    if (auto* state = find(window)) {
        state->visible = visible; // a minimised window stays minimised
    }
}

// An unloaded window reads as normal.
toolkit::PositionState FakeToolkit::positionState(const WindowLayout& window) {
    const auto* state = find(window);
    return state ? effective(state->positionState) : toolkit::PositionState::normal;
}

// Acts only while the window is visible; a change between normal, minimised
// and maximised raises size changed inside the write, as WM_SIZE would.
void FakeToolkit::setPositionState(const WindowLayout& window, toolkit::PositionState state) {
    // The line records the clamped state. The stored state is the clamped one, but the comparison
    // is made on effective values, so a move from normal to centred raises nothing.
    const toolkit::PositionState clamped = toolkit::clamped(state);
    record({"setPositionState", window.title, std::to_string(static_cast<int>(clamped))});
    auto* loaded = find(window);
    if (!loaded || !loaded->visible) {
        return;
    }
    const toolkit::PositionState before = effective(loaded->positionState);
    loaded->positionState = clamped;
    if (effective(clamped) != before) {
        raiseSizeChanged(window);
    }
}

void FakeToolkit::setAlwaysOnTop(const WindowLayout& window, bool onTop) {
    record({"setAlwaysOnTop", window.title, flag(onTop)});
    if (auto* state = find(window)) {
        state->alwaysOnTop = onTop;
    }
}

// The layout's icon, and only while the window is loaded.
toolkit::IcoSource FakeToolkit::icon(const WindowLayout& window) { return isLoaded(window) ? window.icon : nullptr; }

void FakeToolkit::setEnterMovesFocus(const WindowLayout& window, bool on) {
    record({"setEnterMovesFocus", window.title, flag(on)});
    if (auto* state = find(window)) {
        state->enterMovesFocus = on;
    }
}

void FakeToolkit::hookWindowProcedure(const WindowLayout& window, toolkit::MessageObserver observer) {
    record({"hookWindowProcedure", window.title});
    if (auto* state = find(window)) {
        state->hook = std::move(observer);
    }
}

// Controls.

toolkit::Text FakeToolkit::text(const WindowLayout& window, std::string_view control) {
    requireControl(window, control, {}, "text");
    // Reads are counted per control name, even for an unloaded window. A text never set reads
    // empty.
    ++textReads[std::string{control}];
    const auto* state = find(window);
    return state ? valueOr(state->texts, control, Text{}) : Text{};
}

void FakeToolkit::setText(const WindowLayout& window, std::string_view control, const Text& text) {
    requireControl(window, control, {}, "setText");
    record({"setText", control, text});
    if (auto* state = find(window)) {
        state->texts.insert_or_assign(std::string{control}, text);
    }
}

bool FakeToolkit::checked(const WindowLayout& window, std::string_view checkBox) {
    requireControl(window, checkBox, toolkit::ControlKind::checkBox, "checked");
    const auto* state = find(window);
    return state && valueOr(state->checks, checkBox, false);
}

void FakeToolkit::setChecked(const WindowLayout& window, std::string_view checkBox, bool checked) {
    requireControl(window, checkBox, toolkit::ControlKind::checkBox, "setChecked");
    record({"setChecked", checkBox, flag(checked)});
    if (auto* state = find(window)) {
        state->checks.insert_or_assign(std::string{checkBox}, checked);
    }
}

void FakeToolkit::setSelectedLength(const WindowLayout& window, std::string_view editBox, int length) {
    requireControl(window, editBox, toolkit::ControlKind::editBox, "setSelectedLength");
    record({"setSelectedLength", editBox, std::to_string(length)});
    if (auto* state = find(window)) {
        state->selectedLengths.insert_or_assign(std::string{editBox}, length);
    }
}

void FakeToolkit::setTimerPeriod(const WindowLayout& window, std::string_view timer, int milliseconds) {
    requireControl(window, timer, toolkit::ControlKind::timer, "setTimerPeriod");
    record({"setTimerPeriod", timer, std::to_string(milliseconds)});
    // A positive period on a refused timer does not take. When this happens during that window's
    // own loadWindow, the load is marked refused, and loadWindow undoes it once the current event
    // returns. A zero period is always stored.
    if (milliseconds > 0 && refusedTimers.contains({&window, std::string{timer}})) {
        loadRefused_ = loadRefused_ || loading_ == &window;
        return;
    }
    if (auto* state = find(window)) {
        state->timerPeriods.insert_or_assign(std::string{timer}, milliseconds);
    }
}

void FakeToolkit::setFocus(const WindowLayout& window, std::string_view control) {
    requireControl(window, control, {}, "setFocus");
    record({"setFocus", control});
    if (auto* state = find(window)) {
        state->focus = control;
    }
}

void FakeToolkit::setKeyGuard(const WindowLayout& window, std::string_view control, int milliseconds) {
    requireControl(window, control, {}, "setKeyGuard");
    record({"setKeyGuard", control, std::to_string(milliseconds)});
    if (auto* state = find(window)) {
        state->keyGuards.insert_or_assign(std::string{control}, milliseconds);
    }
}

void FakeToolkit::announce(const WindowLayout& window, std::string_view control) {
    // Only records; no state changes.
    requireControl(window, control, {}, "announce");
    record({"announce", control});
}

bool FakeToolkit::menuChecked(const WindowLayout& window, std::string_view item) {
    requireMenuItem(window, item, "menuChecked");
    const auto* state = find(window);
    return state && valueOr(state->menuChecks, item, false);
}

void FakeToolkit::setMenuChecked(const WindowLayout& window, std::string_view item, bool checked) {
    requireMenuItem(window, item, "setMenuChecked");
    record({"setMenuChecked", item, flag(checked)});
    if (auto* state = find(window)) {
        state->menuChecks.insert_or_assign(std::string{item}, checked);
    }
}

// Operations.

int FakeToolkit::messageBox(const Text& text, toolkit::BoxFlags flags, const std::optional<Text>& title) {
    // Recorded as "messageBox <text> flags=0x.." with " title=..." added when a title is given.
    std::string line = call({"messageBox", text, "flags=" + hex(static_cast<unsigned>(flags))});
    if (title) {
        line += " title=" + *title;
    }
    calls.push_back(std::move(line));
    messageBoxes.push_back({text, flags, title});
    // Runs while the box would be up, after it is recorded and before the answer returns. The copy
    // lets the action reassign duringMessageBox.
    if (duringMessageBox) {
        const std::function<void()> action = duringMessageBox;
        action();
    }
    return messageBoxAnswer;
}

bool FakeToolkit::setControlSkin(toolkit::SkinScheme scheme) {
    record({"setControlSkin", std::to_string(static_cast<int>(scheme))});
    controlSkin = scheme;
    return true;
}

bool FakeToolkit::loadWindow(const WindowLayout& window, const WindowLayout* parent, bool asDialog) {
    // Each attempt is kept with whether the window was already loaded, failed attempts included.
    loads.emplace_back(&window, isLoaded(window));
    std::string line = call({"loadWindow", window.title});
    if (parent) {
        line += " parent=";
        line += parent->title;
    }
    if (asDialog) {
        line += " dialog";
    }
    calls.push_back(std::move(line));
    // A failing load changes no state.
    if (failingLoads.contains(&window) || controlFails(window)) {
        return false;
    }
    if (auto* state = find(window)) {
        // Already loaded: restored when minimised, else only activated,
        // which starts its key guards over.
        restartKeyGuard(*state);
        if (effective(state->positionState) == toolkit::PositionState::minimised) {
            state->visible = true;
            state->positionState = toolkit::PositionState::normal;
            raiseSizeChanged(window);
        }
        return true;
    }
    // The fresh state stays hidden while created, moved and size changed run, so handlers see an
    // invisible window; the layout's visibility is applied after.
    markLoaded(window);
    find(window)->visible = false;
    restartKeyGuard(*find(window));
    loading_ = &window;
    loadRefused_ = false;
    for (const auto raiseEvent :
         {&FakeToolkit::raiseCreated, &FakeToolkit::raiseMoved, &FakeToolkit::raiseSizeChanged}) {
        // Once a refused timer marks the load, the remaining events are skipped, and the state is
        // erased below.
        if (!loadRefused_) {
            (this->*raiseEvent)(window);
        }
    }
    loading_ = nullptr;
    if (std::exchange(loadRefused_, false)) {
        loaded_.erase(&window);
        return false;
    }
    // A handler may have destroyed the window during the load, so it is looked up again.
    if (auto* state = find(window)) {
        state->visible = window.visible;
    }
    // A dialog disables the other loaded windows, then runs the test's script for it inside this
    // call, so loadWindow returns only after the script ends.
    if (asDialog && isLoaded(window)) {
        disableOthersFor(window);
        if (const auto script = duringModal.find(&window); script != duringModal.end()) {
            const std::function<void()> action = script->second;
            action();
        }
    }
    return true;
}

bool FakeToolkit::controlFails(const WindowLayout& window) {
    if (find(window)) {
        return false; // loaded already: nothing is made again
    }
    // Any layout control listed in failingControls fails the whole load.
    return std::any_of(window.controls.begin(), window.controls.end(), [&](const auto& control) {
        return failingControls.contains({&window, std::string{control.name}});
    });
}

void FakeToolkit::disableOthersFor(const WindowLayout& dialog) {
    // Keeps each other window's enabled flag before clearing it, so a dialog over a dialog gives
    // back the flags each one found.
    auto& disabled = find(dialog)->disabled;
    for (auto& [layout, state] : loaded_) {
        if (layout != &dialog) {
            disabled.insert_or_assign(layout, state.enabled);
            state.enabled = false;
        }
    }
}

void FakeToolkit::restoreDisabledBy(const WindowLayout& dialog) {
    // Windows destroyed since the dialog opened are skipped.
    for (const auto& [layout, wasEnabled] : find(dialog)->disabled) {
        if (auto* state = find(*layout)) {
            state->enabled = wasEnabled;
        }
    }
}

void FakeToolkit::destroyWindow(const WindowLayout& window) {
    record({"destroyWindow", window.title});
    if (!isLoaded(window)) {
        return;
    }
    // The order matters: the other windows are enabled again before the destroyed handler runs,
    // and the state goes only after it.
    restoreDisabledBy(window);
    raiseDestroyed(window);
    loaded_.erase(&window);
    trays_.erase(&window); // its icon goes with it
    // Quit is posted only when the last loaded window is destroyed.
    if (loaded_.empty()) {
        quitPosted = true;
    }
}

void FakeToolkit::endProgram(int exitCode) {
    record({"endProgram", std::to_string(exitCode)});
    // Throws, so nothing after this call in the program runs; a test catches ProgramEnded to read
    // the exit code.
    throw ProgramEnded{exitCode};
}

} // namespace tavmoor::fakes

namespace tavmoor::fakes {

void FakeToolkit::setTrayIcon(const WindowLayout& window, toolkit::IcoSource icoFile, const Text& tooltip) {
    // The size of each source's file, copied once: the program icon is some
    // 100 KB, and a simulation starts the program thousands of times.
    static std::map<toolkit::IcoSource, std::size_t> sizes;
    // The source is called at most once per function, for the whole test run.
    if (icoFile != nullptr && !sizes.contains(icoFile)) {
        sizes.emplace(icoFile, icoFile().size());
    }
    // A null source records "bytes=0".
    const std::size_t bytes = icoFile != nullptr ? sizes.at(icoFile) : 0;
    record({"setTrayIcon", window.title, "bytes=" + std::to_string(bytes), "tooltip=" + tooltip});
    // Only a loaded window gets a tray. It is made on the first set, and the unique_ptr keeps its
    // address fixed while trays_ grows.
    if (auto* state = find(window)) {
        state->trayIcon = icoFile;
        state->trayTooltip = tooltip;
        auto& tray = trays_[&window];
        if (!tray) {
            tray = std::make_unique<Tray>();
            tray->area.refusing = &trayAreaRefuses;
        }
        tray->icon.set(icoFile, tooltip);
    }
}

void FakeToolkit::popUpMenuAtTray(const WindowLayout& window, std::string_view menu) {
    // Only checks the name against the window's menu items and records the call.
    requireMenuItem(window, menu, "popUpMenuAtTray");
    record({"popUpMenuAtTray", window.title, menu});
}

} // namespace tavmoor::fakes
