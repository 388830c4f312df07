// The toolkit's thread enters COM the first time screen reader support needs
// it, a screen reader's question to a label or an announcement, and not at
// start: a program no one reads aloud never enters it.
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

class ComOnFirstNeed : public ToolkitTest {};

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

} // namespace
} // namespace tavmoor::toolkit::win32
