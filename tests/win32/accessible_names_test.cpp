// What a screen reader finds on the two windows: each control asked through
// MSAA (AccessibleObjectFromWindow, as a screen reader asks) for its name,
// value and role. Every control has a name; the hour and minute fields are
// named after what they hold.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "support/countdown_start.h"

#include <oleacc.h>

#include <ostream>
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

    // The clock label of the main window, showing a time, and its accessible
    // object as a screen reader gets it; a null object when either cannot be
    // had, the failure said.
    IAccessible* clockLabelObject(HWND& label) {
        const HWND main = load(layouts::mainWindow());
        ui->setText(layouts::mainWindow(), MainWindow::clockLabel, "22:29:30");
        label = testing_support::controlOf(main, layouts::mainWindow(), MainWindow::clockLabel);
        if (label == nullptr) {
            ADD_FAILURE() << "the clock label has no window";
            return nullptr;
        }
        IAccessible* object = nullptr;
        const HRESULT got = AccessibleObjectFromWindow(label, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&object));
        if (FAILED(got) || object == nullptr) {
            ADD_FAILURE() << "the clock label gave no accessible object: error 0x" << std::hex << got;
            return nullptr;
        }
        return object;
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
    const std::wstring countStart = testing_countdown::countdownStartWide();
    const Expected table[] = {
        {ReminderWindow::powerOffNowButton, L"立即关机", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {ReminderWindow::cancelButton, L"取消关机", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {ReminderWindow::messageLabel, L"请做好存档工作……", ROLE_SYSTEM_STATICTEXT, nullptr},
        {ReminderWindow::countLabel, countStart.c_str(), ROLE_SYSTEM_STATICTEXT, nullptr},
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
    HWND label = nullptr;
    IAccessible* const object = clockLabelObject(label);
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

// What a label answers of role, name and state, and how each call went.
struct Answers {
    HRESULT roleResult = E_FAIL;
    long role = 0;
    HRESULT nameResult = E_FAIL;
    std::wstring name;
    HRESULT stateResult = E_FAIL;
    long state = 0;
};

bool operator==(const Answers& a, const Answers& b) {
    return a.roleResult == b.roleResult && a.role == b.role && a.nameResult == b.nameResult && a.name == b.name &&
           a.stateResult == b.stateResult && a.state == b.state;
}

void PrintTo(const Answers& a, std::ostream* out) {
    *out << std::hex << "role " << a.role << " (" << a.roleResult << "), name " << testing::PrintToString(a.name)
         << " (" << a.nameResult << "), state " << a.state << " (" << a.stateResult << ")";
}

long numberOf(const VARIANT& answer) { return answer.vt == VT_I4 ? answer.lVal : -1; }

Answers askDirectly(IAccessible* object, const VARIANT& child) {
    Answers answers;
    VARIANT role{};
    answers.roleResult = object->get_accRole(child, &role);
    answers.role = numberOf(role);
    BSTR name = nullptr;
    answers.nameResult = object->get_accName(child, &name);
    answers.name = take(name);
    VARIANT state{};
    answers.stateResult = object->get_accState(child, &state);
    answers.state = numberOf(state);
    return answers;
}

// Through IDispatch::Invoke as a client that asks by name; a null child
// passes no argument at all.
HRESULT invokeProperty(IAccessible* object, DISPID member, const VARIANT* child, VARIANT* result) {
    VARIANT argument = child != nullptr ? *child : VARIANT{};
    DISPPARAMS parameters{&argument, nullptr, child != nullptr ? 1u : 0u, 0};
    return object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &parameters, result, nullptr,
                          nullptr);
}

Answers askThroughInvoke(IAccessible* object, const VARIANT* child) {
    Answers answers;
    VARIANT role{};
    answers.roleResult = invokeProperty(object, DISPID_ACC_ROLE, child, &role);
    answers.role = numberOf(role);
    VARIANT name{};
    answers.nameResult = invokeProperty(object, DISPID_ACC_NAME, child, &name);
    answers.name = name.vt == VT_BSTR ? take(name.bstrVal) : L"(none)";
    VARIANT state{};
    answers.stateResult = invokeProperty(object, DISPID_ACC_STATE, child, &state);
    answers.state = numberOf(state);
    return answers;
}

// Whichever way a client names the label itself (a number of either size, a
// variant that refers to one, nothing), and whether it asks directly or
// through IDispatch, it hears static text, the label's text, read-only; a
// client that leaves out the place for the result is answered all the same,
// and one that names no child is refused alike both ways.
TEST_F(AccessibleNames, ALabelAnswersEveryCallerAlike) {
    HWND label = nullptr;
    IAccessible* const object = clockLabelObject(label);
    ASSERT_NE(object, nullptr);

    VARIANT selfI4{};
    selfI4.vt = VT_I4;
    selfI4.lVal = CHILDID_SELF;
    VARIANT selfI2{};
    selfI2.vt = VT_I2;
    selfI2.iVal = CHILDID_SELF;
    VARIANT referred{};
    referred.vt = VT_BYREF | VT_VARIANT;
    referred.pvarVal = &selfI2;
    VARIANT empty{};
    VARIANT leftOut{};
    leftOut.vt = VT_ERROR;
    leftOut.scode = DISP_E_PARAMNOTFOUND;
    VARIANT referringToNothing{};
    referringToNothing.vt = VT_BYREF | VT_VARIANT;
    VARIANT notAChild{};
    notAChild.vt = VT_R8;
    notAChild.dblVal = 0.0;

    const Answers self = askDirectly(object, selfI4);
    EXPECT_EQ(self.roleResult, S_OK);
    EXPECT_EQ(self.role, ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(self.name, L"22:29:30");
    EXPECT_EQ(self.stateResult, S_OK);
    EXPECT_NE(self.state & STATE_SYSTEM_READONLY, 0) << "state " << std::hex << self.state;
    EXPECT_EQ(self.state & STATE_SYSTEM_FOCUSABLE, 0) << "a label takes no focus; state " << std::hex << self.state;
    Answers refused;
    refused.roleResult = refused.nameResult = refused.stateResult = E_INVALIDARG;
    refused.role = refused.state = -1;
    refused.name = L"(none)";

    struct Row {
        const char* what;
        const VARIANT* child; // null: no argument at all, through Invoke alone
        const Answers& expected;
    };
    const Row rows[] = {
        {"VT_I4 0", &selfI4, self},
        {"VT_I2 0", &selfI2, self},
        {"VT_BYREF|VT_VARIANT to VT_I2 0", &referred, self},
        {"VT_EMPTY", &empty, self},
        {"left out (VT_ERROR DISP_E_PARAMNOTFOUND)", &leftOut, self},
        {"no argument", nullptr, self},
        {"VT_BYREF|VT_VARIANT to nothing", &referringToNothing, refused},
        {"VT_R8", &notAChild, refused},
    };
    for (const Row& row : rows) {
        if (row.child != nullptr) {
            EXPECT_EQ(askDirectly(object, *row.child), row.expected) << row.what << ", asked directly";
        }
        EXPECT_EQ(askThroughInvoke(object, row.child), row.expected) << row.what << ", asked through Invoke";
        for (const DISPID member : {DISPID_ACC_ROLE, DISPID_ACC_NAME, DISPID_ACC_STATE}) {
            EXPECT_EQ(invokeProperty(object, member, row.child, nullptr),
                      member == DISPID_ACC_ROLE   ? row.expected.roleResult
                      : member == DISPID_ACC_NAME ? row.expected.nameResult
                                                  : row.expected.stateResult)
                << row.what << ", through Invoke with no place for the result, member " << member;
        }
    }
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
