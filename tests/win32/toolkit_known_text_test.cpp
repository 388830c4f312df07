// The time fields' texts kept between reads: a field is read from its edit
// control only when it may have changed since, and every way its text can
// change (typing, pasting, undoing, another program's WM_SETTEXT, the
// program's own write) is seen by the next read.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "support/real_input.h"
#include "toolkit/geometry.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using layouts::MainWindow;
using layouts::mainWindow;
using testing_support::ToolkitTest;

// Counts the WM_GETTEXT messages that reach one window of this thread.
class TextReads {
public:
    // All instances share the static field_ and count_, because the hook callback is static and
    // gets no instance pointer. Each construction therefore retargets the counter and zeroes it,
    // so only one TextReads should be alive at a time. WH_CALLWNDPROC on the current thread id
    // sees only messages sent on this thread.
    explicit TextReads(HWND field) {
        field_ = field;
        count_ = 0;
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &TextReads::seen, nullptr, GetCurrentThreadId());
    }
    TextReads(const TextReads&) = delete;
    TextReads& operator=(const TextReads&) = delete;
    ~TextReads() { UnhookWindowsHookEx(hook_); }
    bool installed() const { return hook_ != nullptr; }
    int count() const { return count_; }

private:
    // This runs before the field's procedure for every message sent on the thread. It counts only
    // WM_GETTEXT aimed at field_, and always passes the message on with CallNextHookEx so other
    // hooks still run.
    static LRESULT CALLBACK seen(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->hwnd == field_ && message->message == WM_GETTEXT) {
            ++count_;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND field_ = nullptr;
    static inline int count_ = 0;
    HHOOK hook_ = nullptr;
};

// Puts the text on the clipboard as CF_UNICODETEXT. It returns false if the clipboard cannot be
// opened, the memory cannot be allocated, or SetClipboardData fails. After a successful
// SetClipboardData the clipboard owns the memory, so it is freed here only on failure.
bool putOnClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) {
        return false;
    }
    EmptyClipboard();
    // The size includes the terminating null. For L"17" that is (2 + 1) * 2 = 6 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool put = false;
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!put) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    return put;
}

class KnownTexts : public ToolkitTest {
protected:
    // The minute field is found through its index in the layout and then by the control id. It is
    // seeded with "30" so every case, the undo case above all, starts from a known text. Focus
    // must land on the field because typed keys go to the focused window.
    void SetUp() override {
        ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
        main = ui->windowHandle(mainWindow());
        ui->setVisible(mainWindow(), true);
        SetForegroundWindow(main);
        pumpFor(100ms);
        const auto index = findControl(mainWindow().controls, MainWindow::minuteField);
        ASSERT_TRUE(index);
        field = testing_support::controlHandle(main, controlId(*index));
        ASSERT_NE(field, nullptr);
        ui->setText(mainWindow(), MainWindow::minuteField, "30");
        ui->setFocus(mainWindow(), MainWindow::minuteField);
        pumpFor(50ms);
        ASSERT_EQ(GetFocus(), field);
    }

    std::string minute() { return ui->text(mainWindow(), MainWindow::minuteField); }

    HWND main = nullptr;
    HWND field = nullptr;
};

struct ChangeCase {
    const char* how;
    std::function<void()> change;
    std::string expected;
};

TEST_F(KnownTexts, AFieldIsReadOnceUntilItChangesAndEveryChangeIsSeen) {
    const std::vector<ChangeCase> cases{
        {"typed",
         [this] {
             // Selecting everything first makes the two typed digits replace "30" rather than add
             // to it.
             SendMessageW(field, EM_SETSEL, 0, -1);
             ASSERT_TRUE(testing_input::pressKey('4'));
             ASSERT_TRUE(testing_input::pressKey('5'));
             // Real key presses arrive as posted input, so the test waits until the field holds
             // two characters before reading.
             pumpUntil([&] { return GetWindowTextLengthW(field) == 2; }, 2s);
         },
         "45"},
        {"written by another program's WM_SETTEXT", [this] { SetWindowTextW(field, L"29"); }, "29"},
        {"pasted",
         [this] {
             ASSERT_TRUE(putOnClipboard(main, L"17"));
             SendMessageW(field, EM_SETSEL, 0, -1);
             SendMessageW(field, WM_PASTE, 0, 0);
         },
         "17"},
        {"undone",
         [this] {
             SendMessageW(field, EM_SETSEL, 0, -1);
             // Passing TRUE makes the replacement undoable. Reading in between caches "05", so the
             // undo has to be seen as a change from a kept "05" back to "30".
             SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"05"));
             (void)minute();
             SendMessageW(field, EM_UNDO, 0, 0);
         },
         "30"},
        {"cleared",
         [this] {
             SendMessageW(field, EM_SETSEL, 0, -1);
             SendMessageW(field, WM_CLEAR, 0, 0);
         },
         ""},
        {"written by the program", [this] { ui->setText(mainWindow(), MainWindow::minuteField, "08"); }, "08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case restores "30" through the program's own write. It pumps before the hook is
        // set, so reads caused by the reset are not counted.
        ui->setText(mainWindow(), MainWindow::minuteField, "30");
        pumpFor(20ms);
        TextReads reads(field);
        ASSERT_TRUE(reads.installed());
        EXPECT_EQ(minute(), "30");
        EXPECT_EQ(minute(), "30");
        // Two reads with one WM_GETTEXT show that the second read came from the kept text and not
        // from the control.
        EXPECT_EQ(reads.count(), 1) << "read from the control once, then kept";
        c.change();
        pumpFor(20ms);
        // Taking the count after the change leaves out any WM_GETTEXT the change itself caused,
        // such as the read inside the undo case.
        const int before = reads.count();
        EXPECT_EQ(minute(), c.expected);
        EXPECT_EQ(reads.count(), before + 1) << "read afresh after the change";
        EXPECT_EQ(minute(), c.expected);
        EXPECT_EQ(reads.count(), before + 1) << "and kept again";
    }
}

} // namespace
} // namespace tavmoor::toolkit::win32
