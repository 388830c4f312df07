/*
 * Implements the toolkit on Win32. Loaded windows are kept in loaded_, keyed by their layout; each
 * operation looks up the live Window through find and does nothing for one that is not there.
 * Handlers are stored per layout in a separate map, whether the window is loaded or not. The
 * constructor registers the window classes, sets the current directory and creates a hidden owner
 * for dialogs. run pumps messages through dispatch, which lets the root window pre-translate key
 * messages; a dialog disables the other unowned windows and runs a nested loop until it unloads;
 * destroyWindow only marks the window and posts a message, and unload ends the program when the
 * last window goes.
 */
#include "toolkit/win32/win32_toolkit.h"

#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "base/win32/module_path.h"
#include "toolkit/constants.h"
#include "toolkit/skin/win32/control_skin.h"
#include "toolkit/window/win32/window_classes.h"

#include <string>
#include <utility>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

constexpr std::string_view kDefaultTitle = "\xd0\xc5\xcf\xa2\xa3\xba"; // 信息：

} // namespace

Win32Toolkit::Win32Toolkit(HINSTANCE instance)
    : instance_(instance), executablePath_(splitExecutablePath(base::modulePath())) {
    // Registration has to come before dialogOwner_ is created, since that window uses kOwnerClass.
    registerWindowClasses(instance_);
    // The run directory becomes the current directory for the whole run, so
    // the process holds no folder open but its own (the folder it was started
    // from stays free to be removed). Nothing reads by relative name: the
    // settings files and the Run value are built from the recorded path.
    if (!SetCurrentDirectoryW(base::asDirectory(executablePath_.directory).c_str())) {
        // Only traced: construction goes on with the directory the process was started in.
        base::traceLastError("SetCurrentDirectoryW", "run directory");
    }
    // Without it a modal window would get a taskbar button of its own.
    dialogOwner_.reset(
        CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance_, nullptr));
    // Only traced; a null owner leaves later dialogs without an owner.
    if (!dialogOwner_) {
        base::traceLastError("CreateWindowExW", "dialog owner");
    }
}

Win32Toolkit::~Win32Toolkit() {
    // ending_ is raised first, so that the unload each DestroyWindow leads to posts no WM_QUIT and
    // no lost-focus handler starts.
    ending_ = true;
    // Handles are copied out first because each DestroyWindow leads to unload, which erases from
    // loaded_ while this loop would still be walking it.
    std::vector<HWND> windows;
    for (const auto& [layout, window] : loaded_) {
        windows.push_back(window->handle());
    }
    for (HWND window : windows) {
        DestroyWindow(window);
    }
}

int Win32Toolkit::run() {
    // With no window loaded nothing would ever post WM_QUIT, so the loop is not entered.
    if (loaded_.empty()) {
        return 0;
    }
    // From here on, unload of the last window posts WM_QUIT; windows closed before this do not end
    // the program.
    mainLoopStarted_ = true;
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT, whose wParam carries the code given to
        // PostQuitMessage; it returns -1 on failure.
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        if (got == -1) {
            return -1;
        }
        dispatch(message);
    }
}

void Win32Toolkit::dispatch(MSG& message) {
    // Key messages go to the focused child control, so its root window is looked up to
    // pre-translate them; a true answer consumes the message, and TranslateMessage then makes no
    // WM_CHAR for it.
    if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.hwnd != nullptr) {
        if (Window* window = Window::fromHandle(GetAncestor(message.hwnd, GA_ROOT))) {
            // Keeps the Window alive if preTranslate leads to its unloading.
            const auto keepAlive = window->shared_from_this();
            if (window->preTranslate(message)) {
                return;
            }
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

Window* Win32Toolkit::find(const WindowLayout& window) const {
    const auto found = loaded_.find(&window);
    // An entry whose window no longer exists (destroyed but not yet unloaded) counts as not
    // loaded.
    return found != loaded_.end() && found->second->exists() ? found->second.get() : nullptr;
}

Control* Win32Toolkit::findControl(const WindowLayout& window, std::string_view name) const {
    Window* loaded = find(window);
    return loaded ? loaded->control(name) : nullptr;
}

HWND Win32Toolkit::windowHandle(const WindowLayout& window) const {
    const Window* loaded = find(window);
    return loaded ? loaded->handle() : nullptr;
}

// A window is unloaded on its last message; the program ends when the last
// window is gone, once the main loop runs.
void Win32Toolkit::unload(const Window& window) {
    const auto found = loaded_.find(&window.layout());
    // loadWindow may have replaced a stale entry with a newer Window for the same layout; the
    // pointer check keeps an old Window's unload from erasing the new one.
    if (found != loaded_.end() && found->second.get() == &window) {
        loaded_.erase(found);
    }
    // Quits only once the main loop has started, and never during the destructor or endProgram.
    if (loaded_.empty() && mainLoopStarted_ && !ending_) {
        PostQuitMessage(0);
    }
}

void Win32Toolkit::restartKeyGuards() {
    // Windows whose handle is already gone are skipped.
    for (const auto& [layout, window] : loaded_) {
        if (window->exists()) {
            window->restartKeyGuards();
        }
    }
}

void Win32Toolkit::runLostFocusHandler(const Action& handler) {
    // A lost-focus handler reached while another runs is dropped, not queued; none runs once the
    // program is ending.
    if (!handler || ending_ || lostFocusRunning_) {
        return;
    }
    const Action copy = handler; // the binding may change while it runs
    lostFocusRunning_ = true;
    // Reset clears the flag when the scope ends, even if the handler throws.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{lostFocusRunning_};
    copy();
}

// Binding.
void Win32Toolkit::onCreated(const WindowLayout& w, Action h) { handlers(w).created = std::move(h); }
// handlers(w) creates the layout's entry on first use, so handlers can be bound before the window
// is loaded and are kept after it unloads.
void Win32Toolkit::onMoved(const WindowLayout& w, Action h) { handlers(w).moved = std::move(h); }
void Win32Toolkit::onSizeChanged(const WindowLayout& w, Action h) { handlers(w).sizeChanged = std::move(h); }
void Win32Toolkit::onDestroyed(const WindowLayout& w, Action h) { handlers(w).destroyed = std::move(h); }
void Win32Toolkit::onCloseQuery(const WindowLayout& w, CloseQuery h) { handlers(w).closeQuery = std::move(h); }
void Win32Toolkit::onTrayEvent(const WindowLayout& w, TrayHandler h) { handlers(w).trayEvent = std::move(h); }

void Win32Toolkit::onClicked(const WindowLayout& w, std::string_view control, Action h) {
    // Keyed by control name: binding the same name again replaces the earlier handler.
    handlers(w).clicked.insert_or_assign(std::string{control}, std::move(h));
}
void Win32Toolkit::onLostFocus(const WindowLayout& w, std::string_view control, Action h) {
    handlers(w).lostFocus.insert_or_assign(std::string{control}, std::move(h));
}
void Win32Toolkit::onTick(const WindowLayout& w, std::string_view timer, Action h) {
    handlers(w).tick.insert_or_assign(std::string{timer}, std::move(h));
}
void Win32Toolkit::onMenuSelected(const WindowLayout& w, std::string_view item, Action h) {
    handlers(w).menuSelected.insert_or_assign(std::string{item}, std::move(h));
}

// Window properties.
bool Win32Toolkit::isLoaded(const WindowLayout& window) const { return find(window) != nullptr; }

bool Win32Toolkit::visible(const WindowLayout& window) {
    const HWND handle = windowHandle(window);
    // Not loaded reads as not visible.
    return handle != nullptr && IsWindowVisible(handle);
}

void Win32Toolkit::setVisible(const WindowLayout& window, bool visible) {
    if (const HWND handle = windowHandle(window)) {
        // SW_SHOW also activates the window.
        ShowWindow(handle, visible ? SW_SHOW : SW_HIDE);
    }
}

PositionState Win32Toolkit::positionState(const WindowLayout& window) {
    const Window* loaded = find(window);
    // A window that is not loaded reports normal.
    return loaded ? loaded->positionState() : PositionState::normal;
}

void Win32Toolkit::setPositionState(const WindowLayout& window, PositionState state) {
    if (Window* loaded = find(window)) {
        const auto keepAlive = loaded->shared_from_this();
        loaded->setPositionState(state);
    }
}

void Win32Toolkit::setAlwaysOnTop(const WindowLayout& window, bool onTop) {
    if (const HWND handle = windowHandle(window)) {
        // The flags keep position, size and activation, so only the topmost band changes.
        SetWindowPos(handle, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Read from the layout, so it answers whether the window is loaded or not.
IcoSource Win32Toolkit::icon(const WindowLayout& window) { return window.icon; }

void Win32Toolkit::setEnterMovesFocus(const WindowLayout& window, bool on) {
    if (Window* loaded = find(window)) {
        loaded->setEnterMovesFocus(on);
    }
}

void Win32Toolkit::hookWindowProcedure(const WindowLayout& window, MessageObserver observer) {
    if (Window* loaded = find(window)) {
        loaded->hookProcedure(std::move(observer));
    }
}

// Controls.
Text Win32Toolkit::text(const WindowLayout& window, std::string_view control) {
    Control* found = findControl(window, control);
    // find cannot be null here, since findControl found the control through it.
    return found ? find(window)->text(*found) : Text{};
}

void Win32Toolkit::setText(const WindowLayout& window, std::string_view control, const Text& text) {
    if (Control* found = findControl(window, control)) {
        find(window)->setText(*found, text);
    }
}

bool Win32Toolkit::checked(const WindowLayout& window, std::string_view checkBox) {
    const Control* found = findControl(window, checkBox);
    // An indeterminate box reads as unchecked, and so does a missing control.
    return found && SendMessageW(found->handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Toolkit::setChecked(const WindowLayout& window, std::string_view checkBox, bool checked) {
    if (const Control* found = findControl(window, checkBox)) {
        SendMessageW(found->handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void Win32Toolkit::setSelectedLength(const WindowLayout& window, std::string_view editBox, int length) {
    const Control* found = findControl(window, editBox);
    if (found == nullptr) {
        return;
    }
    DWORD start = 0;
    // EM_GETSEL writes the selection start through wParam; the new selection runs from there, so a
    // start of 5 and a length of 3 select characters 5 to 8, and EM_SCROLLCARET brings them into
    // view.
    SendMessageW(found->handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    SendMessageW(found->handle, EM_SETSEL, start, static_cast<LPARAM>(start) + length);
    SendMessageW(found->handle, EM_SCROLLCARET, 0, 0);
}

void Win32Toolkit::setTimerPeriod(const WindowLayout& window, std::string_view timer, int milliseconds) {
    const Control* found = findControl(window, timer);
    // Only controls of the timer kind are served; any other name does nothing.
    if (found == nullptr || found->layout->kind != ControlKind::timer) {
        return;
    }
    if (milliseconds > 0) {
        // The timer lives on the control's own handle under the fixed kTimerId, so setting it
        // again replaces the period; zero or a negative period stops it.
        if (SetTimer(found->handle, kTimerId, static_cast<UINT>(milliseconds), nullptr) == 0) {
            base::traceLastError("SetTimer", "timer control");
            // A refused timer is traced and reported to the window.
            find(window)->timerRefused();
        }
    } else {
        KillTimer(found->handle, kTimerId);
    }
}

void Win32Toolkit::setFocus(const WindowLayout& window, std::string_view control) {
    if (const Control* found = findControl(window, control)) {
        SetFocus(found->handle);
    }
}

void Win32Toolkit::setKeyGuard(const WindowLayout& window, std::string_view control, int milliseconds) {
    if (Control* found = findControl(window, control)) {
        find(window)->setKeyGuard(*found, milliseconds);
    }
}

void Win32Toolkit::announce(const WindowLayout& window, std::string_view control) {
    if (Window* loaded = find(window)) {
        loaded->announce(control);
    }
}

bool Win32Toolkit::menuChecked(const WindowLayout& window, std::string_view item) {
    const Window* loaded = find(window);
    const auto index = findMenuItem(window.menu, item);
    // False when the window is not loaded or no item has that name.
    return loaded && index && loaded->menuChecked(*index);
}

void Win32Toolkit::setMenuChecked(const WindowLayout& window, std::string_view item, bool checked) {
    Window* loaded = find(window);
    if (const auto index = findMenuItem(window.menu, item); loaded && index) {
        loaded->setMenuChecked(*index, checked);
    }
}

// Operations.
int Win32Toolkit::messageBox(const Text& text, BoxFlags flags, const std::optional<Text>& title) {
    // A box not asked to be system modal is made task modal, so with no owner window the thread's
    // windows are still disabled while it shows.
    if (!holds(flags, BoxFlags::systemModal)) {
        flags = flags | BoxFlags::taskModal;
    }
    // With no title given, kDefaultTitle is the caption; both strings are converted to UTF-16
    // through toWide.
    const std::wstring caption = base::toWide(title.value_or(Text{kDefaultTitle}));
    return MessageBoxW(nullptr, base::toWide(text).c_str(), caption.c_str(), static_cast<UINT>(flags));
}

bool Win32Toolkit::setControlSkin(SkinScheme scheme) { return win32::setControlSkin(scheme); }

bool Win32Toolkit::loadWindow(const WindowLayout& window, const WindowLayout* parent, bool asDialog) {
    if (Window* loaded = find(window)) {
        loaded->markForDestruction(false); // a destroyWindow earlier in this handler is taken back
        showLoaded(*loaded);
        return true;
    }
    auto created = std::make_shared<Window>(*this, window);
    // Registered before create, replacing any stale Window left for this layout; a failed create
    // removes it again through unload.
    loaded_.insert_or_assign(&window, created);
    // Dialogs hang on the hidden dialogOwner_; other windows on the parent's handle when the
    // parent is loaded, else on none.
    const HWND owner = asDialog ? dialogOwner_.get() : (parent ? windowHandle(*parent) : nullptr);
    if (!created->create(owner)) {
        // If this was the only window and the main loop runs, unload also posts WM_QUIT.
        unload(*created);
        return false;
    }
    if (!created->finishLoading()) {
        return false;
    }
    // A dialog whose window is already gone once loading ends gets no modal loop.
    if (asDialog && created->exists()) {
        disableOthersFor(*created);
        // loadWindow returns only once the dialog has unloaded.
        runModalLoop(created);
    }
    return true;
}

// Loading a loaded window makes no second one: it is restored when
// minimised, else activated.
void Win32Toolkit::showLoaded(Window& window) {
    // A minimised window is restored; any other is only activated.
    if (IsIconic(window.handle())) {
        ShowWindow(window.handle(), SW_RESTORE);
    } else {
        SetActiveWindow(window.handle());
    }
}

void Win32Toolkit::disableOthersFor(Window& dialog) {
    for (const auto& [layout, window] : loaded_) {
        const HWND handle = window->handle();
        // Skips the dialog itself, windows already gone and owned windows; each one disabled here
        // has its earlier enabled state recorded on the dialog.
        if (window.get() == &dialog || !window->exists() || GetWindow(handle, GW_OWNER) != nullptr) {
            continue;
        }
        dialog.rememberDisabled(handle, IsWindowEnabled(handle) != FALSE);
        EnableWindow(handle, FALSE);
    }
}

// Dispatches every message of the thread until the dialog is unloaded. A
// WM_QUIT ends the loop and is posted again for the loop outside.
void Win32Toolkit::runModalLoop(const std::shared_ptr<Window>& dialog) {
    MSG message{};
    // The shared pointer keeps the dialog's Window alive, so unloaded() can still be asked after
    // unload has erased it from loaded_.
    while (!dialog->unloaded()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // Posted again so that the outer loop in run also ends, with the same code.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got == -1) {
            return;
        }
        dispatch(message);
    }
}

void Win32Toolkit::destroyWindow(const WindowLayout& window) {
    Window* loaded = find(window);
    if (loaded == nullptr) {
        return;
    }
    // Destruction waits for the posted kDeferredDestroyMessage, so the window outlives the current
    // handler; a loadWindow before then clears the mark.
    loaded->markForDestruction(true);
    PostMessageW(loaded->handle(), kDeferredDestroyMessage, 0, 0);
}

void Win32Toolkit::endProgram(int exitCode) {
    ending_ = true;
    // ExitProcess does not return, so no destructor of this object runs.
    ExitProcess(static_cast<UINT>(exitCode));
}

} // namespace tavmoor::toolkit::win32
