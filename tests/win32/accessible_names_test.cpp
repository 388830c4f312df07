// What a screen reader finds on the two windows: each control asked through
// MSAA (AccessibleObjectFromWindow, as a screen reader asks) for its name,
// value and role. Every control has a name; the hour and minute fields are
// named after what they hold.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"

#include <oleacc.h>

#include <string>

namespace tavmoor::toolkit::win32 {
namespace {

using layouts::MainWindow;
using layouts::ReminderWindow;
using testing_support::ToolkitTest;

struct Spoken {
    std::wstring name;
    std::wstring value;
    long role = 0;
};

std::wstring take(BSTR text) {
    std::wstring result = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"(none)";
    SysFreeString(text);
    return result;
}

// The control's client object, as a screen reader gets it.
Spoken spokenOf(HWND control) {
    IAccessible* object = nullptr;
    const HRESULT got = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&object));
    if (FAILED(got) || object == nullptr) {
        return {L"(no object: " + std::to_wstring(static_cast<unsigned long>(got)) + L")", L"", -1};
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    Spoken spoken;
    BSTR name = nullptr;
    object->get_accName(self, &name);
    spoken.name = take(name);
    BSTR value = nullptr;
    object->get_accValue(self, &value);
    spoken.value = take(value);
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) {
        spoken.role = role.lVal;
    }
    object->Release();
    return spoken;
}

class AccessibleNames : public ToolkitTest {
protected:
    AccessibleNames() { CoInitialize(nullptr); }
    ~AccessibleNames() override { CoUninitialize(); }

    HWND load(const WindowLayout& layout) {
        EXPECT_TRUE(ui->loadWindow(layout, nullptr, false));
        const HWND window = ui->windowHandle(layout);
        EXPECT_NE(window, nullptr);
        return window;
    }
};

// Wine's oleacc reports the role of an edit box but "client" for buttons,
// check boxes and group boxes, where Windows' reports push button, check
// button and grouping: either is taken for those. The labels are the
// toolkit's own class and answer as static text themselves.
struct Expected {
    std::string_view control;
    const wchar_t* name;
    long role;
    const wchar_t* value; // null: not checked
};

void expectSpoken(HWND window, const WindowLayout& layout, const Expected& row) {
    const HWND control = testing_support::controlOf(window, layout, row.control);
    ASSERT_NE(control, nullptr);
    const Spoken spoken = spokenOf(control);
    EXPECT_EQ(spoken.name, row.name) << "role " << spoken.role;
    // The labels answer for themselves, so their role is the same everywhere.
    const bool wineMaySayClient = row.role != ROLE_SYSTEM_STATICTEXT && row.role != ROLE_SYSTEM_TEXT;
    EXPECT_TRUE(spoken.role == row.role || (wineMaySayClient && spoken.role == ROLE_SYSTEM_CLIENT))
        << row.name << ": role " << spoken.role << ", not " << row.role;
    if (row.value != nullptr) {
        EXPECT_EQ(spoken.value, row.value) << row.name;
    }
}

TEST_F(AccessibleNames, EveryControlOfTheMainWindowIsNamed) {
    const HWND main = load(layouts::mainWindow());
    ui->setText(layouts::mainWindow(), MainWindow::hourField, "22");
    ui->setText(layouts::mainWindow(), MainWindow::minuteField, "30");
    ui->setText(layouts::mainWindow(), MainWindow::clockLabel, "22:29:30");
    const Expected table[] = {
        {MainWindow::hourField, L"小时", ROLE_SYSTEM_TEXT, L"22"},
        {MainWindow::minuteField, L"分钟", ROLE_SYSTEM_TEXT, L"30"},
        {MainWindow::saveButton, L"保存关机时间", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {MainWindow::powerOffButton, L"关机", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {MainWindow::restartButton, L"重启", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {MainWindow::autostartBox, L"开机自动运行", ROLE_SYSTEM_CHECKBUTTON, nullptr},
        {MainWindow::shutdownTimeGroup, L"定时关机", ROLE_SYSTEM_GROUPING, nullptr},
        {MainWindow::clockGroup, L"当前时间", ROLE_SYSTEM_GROUPING, nullptr},
        {MainWindow::clockLabel, L"22:29:30", ROLE_SYSTEM_STATICTEXT, nullptr},
        {MainWindow::colonLabel, L"：", ROLE_SYSTEM_STATICTEXT, nullptr},
    };
    for (const Expected& row : table) {
        expectSpoken(main, layouts::mainWindow(), row);
    }
}

TEST_F(AccessibleNames, EveryControlOfTheReminderIsNamed) {
    const HWND reminder = load(layouts::reminderWindow());
    const Expected table[] = {
        {ReminderWindow::powerOffNowButton, L"立即关机", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {ReminderWindow::cancelButton, L"取消关机", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {ReminderWindow::messageLabel, L"请做好存档工作……", ROLE_SYSTEM_STATICTEXT, nullptr},
        {ReminderWindow::countLabel, L"28", ROLE_SYSTEM_STATICTEXT, nullptr},
    };
    for (const Expected& row : table) {
        expectSpoken(reminder, layouts::reminderWindow(), row);
    }
}

// A label's answers through IDispatch, as a client that asks by name gets
// them, are those of its own methods; it says which window it is, and that it
// takes no focus.
VARIANT invokeGet(IAccessible* object, DISPID member) {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    DISPPARAMS parameters{&self, nullptr, 1, 0};
    VARIANT result{};
    const HRESULT invoked = object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &parameters,
                                           &result, nullptr, nullptr);
    if (FAILED(invoked)) {
        result.vt = VT_ERROR;
        result.scode = invoked;
    }
    return result;
}

TEST_F(AccessibleNames, ALabelAnswersTheSameThroughInvokeAsDirectly) {
    const HWND main = load(layouts::mainWindow());
    ui->setText(layouts::mainWindow(), MainWindow::clockLabel, "22:29:30");
    const HWND label = testing_support::controlOf(main, layouts::mainWindow(), MainWindow::clockLabel);
    ASSERT_NE(label, nullptr);
    IAccessible* object = nullptr;
    ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(label, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                        reinterpret_cast<void**>(&object)));
    ASSERT_NE(object, nullptr);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;

    VARIANT role{};
    ASSERT_HRESULT_SUCCEEDED(object->get_accRole(self, &role));
    VARIANT state{};
    ASSERT_HRESULT_SUCCEEDED(object->get_accState(self, &state));
    BSTR name = nullptr;
    ASSERT_HRESULT_SUCCEEDED(object->get_accName(self, &name));
    const std::wstring directName = take(name);

    struct Row {
        const char* what;
        DISPID member;
        VARIANT direct;
    };
    const Row rows[] = {{"role", DISPID_ACC_ROLE, role}, {"state", DISPID_ACC_STATE, state}};
    for (const Row& row : rows) {
        const VARIANT invoked = invokeGet(object, row.member);
        EXPECT_EQ(invoked.vt, VT_I4) << row.what << " through Invoke: type " << invoked.vt << ", error " << std::hex
                                     << (invoked.vt == VT_ERROR ? invoked.scode : 0);
        EXPECT_EQ(invoked.lVal, row.direct.lVal) << row.what << " through Invoke, not as directly";
    }
    VARIANT invokedName = invokeGet(object, DISPID_ACC_NAME);
    ASSERT_EQ(invokedName.vt, VT_BSTR) << "name through Invoke: type " << invokedName.vt;
    EXPECT_EQ(take(invokedName.bstrVal), directName);

    EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
    EXPECT_NE(state.lVal & STATE_SYSTEM_READONLY, 0) << "state " << std::hex << state.lVal;
    EXPECT_EQ(state.lVal & STATE_SYSTEM_FOCUSABLE, 0) << "a label takes no focus; state " << std::hex << state.lVal;

    IOleWindow* window = nullptr;
    ASSERT_HRESULT_SUCCEEDED(object->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void**>(&window)));
    HWND answered = nullptr;
    EXPECT_HRESULT_SUCCEEDED(window->GetWindow(&answered));
    EXPECT_EQ(answered, label);
    window->Release();
    object->Release();
}

// The names are there for screen readers only: each is a Static of no size.
TEST_F(AccessibleNames, TheFieldsNamesTakeNoPlaceOnScreen) {
    const HWND main = load(layouts::mainWindow());
    for (std::string_view field : {MainWindow::hourField, MainWindow::minuteField}) {
        const HWND control = testing_support::controlOf(main, layouts::mainWindow(), field);
        ASSERT_NE(control, nullptr);
        const HWND name = GetWindow(control, GW_HWNDPREV);
        ASSERT_NE(name, nullptr);
        wchar_t className[16]{};
        GetClassNameW(name, className, 16);
        EXPECT_STREQ(className, L"Static");
        RECT r{};
        GetWindowRect(name, &r);
        EXPECT_EQ(r.right - r.left, 0);
        EXPECT_EQ(r.bottom - r.top, 0);
    }
}

} // namespace
} // namespace tavmoor::toolkit::win32
