// The toolkit's thread enters COM the first time screen reader support needs
// it, a screen reader's question to a label or an announcement, and not at
// start: a program no one reads aloud never enters it. It leaves it with the
// toolkit, once the last window is gone, and keeps an apartment the thread
// entered before.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"

#include <oleacc.h>

namespace tavmoor::toolkit::win32 {
namespace {

using layouts::MainWindow;
using layouts::ReminderWindow;
using testing_support::ToolkitTest;

// Whether this thread has entered a single-threaded apartment: a thread that
// has refuses the multithreaded one.
bool apartmentEntered() {
    const HRESULT probe = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(probe)) {
        CoUninitialize();
        return false;
    }
    return probe == RPC_E_CHANGED_MODE;
}

// Whether this thread is in the multithreaded apartment: a thread that is
// refuses a single-threaded one.
bool multithreadedEntered() {
    const HRESULT probe = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(probe)) {
        CoUninitialize();
        return false;
    }
    return probe == RPC_E_CHANGED_MODE;
}

class ComOnFirstNeed : public ToolkitTest {
protected:
    // An announcement on a reminder, which enters COM, then every window gone
    // and the toolkit with them, as at the program's end.
    void announceThenEnd() {
        const auto& reminder = layouts::reminderWindow();
        ASSERT_TRUE(ui->loadWindow(reminder, nullptr, false));
        ui->announce(reminder, ReminderWindow::countLabel);
        pumpFor(std::chrono::milliseconds(100));
        ui->destroyWindow(reminder);
        ASSERT_TRUE(pumpUntil([&] { return !ui->isLoaded(reminder); })) << "the reminder was not destroyed";
        ui.reset();
    }
};

TEST_F(ComOnFirstNeed, AScreenReadersFirstQuestionToALabelEntersIt) {
    ASSERT_TRUE(ui->loadWindow(layouts::mainWindow(), nullptr, false));
    ui->setText(layouts::mainWindow(), MainWindow::clockLabel, "22:29:30");
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(apartmentEntered()) << "COM was entered with the window, before anyone asked";

    const HWND label = testing_support::controlOf(ui->windowHandle(layouts::mainWindow()), layouts::mainWindow(),
                                                  MainWindow::clockLabel);
    ASSERT_NE(label, nullptr);
    const LRESULT answer = SendMessageW(label, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_NE(answer, 0) << "the label did not answer with its own object";
    EXPECT_TRUE(apartmentEntered());
    IAccessible* object = nullptr;
    if (answer != 0 &&
        SUCCEEDED(ObjectFromLresult(answer, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&object)))) {
        object->Release();
    }
}

TEST_F(ComOnFirstNeed, TheFirstAnnouncementEntersIt) {
    ASSERT_TRUE(ui->loadWindow(layouts::reminderWindow(), nullptr, false));
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(apartmentEntered()) << "COM was entered with the window, before anything was announced";
    ui->announce(layouts::reminderWindow(), ReminderWindow::countLabel);
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(apartmentEntered());
}

TEST_F(ComOnFirstNeed, TheApartmentIsLeftOnceTheLastWindowIsGone) {
    announceThenEnd();
    EXPECT_FALSE(apartmentEntered()) << "the thread was still in the apartment after the toolkit had gone";
    EXPECT_FALSE(multithreadedEntered());
}

// The test's own entry into the multithreaded apartment, left at its end.
struct Multithreaded {
    const HRESULT entered = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Multithreaded() = default;
    Multithreaded(const Multithreaded&) = delete;
    Multithreaded& operator=(const Multithreaded&) = delete;
    ~Multithreaded() {
        if (SUCCEEDED(entered)) {
            CoUninitialize();
        }
    }
};

TEST_F(ComOnFirstNeed, AnApartmentTheThreadHadBeforeIsKept) {
    const Multithreaded own;
    ASSERT_EQ(own.entered, S_OK) << "the test could not enter the multithreaded apartment";
    announceThenEnd();
    EXPECT_TRUE(multithreadedEntered()) << "the toolkit left the apartment the thread had before it";
}

} // namespace
} // namespace tavmoor::toolkit::win32
