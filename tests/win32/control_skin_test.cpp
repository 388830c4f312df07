// The control skin on real windows: what ends up on screen, read back pixel
// by pixel, and that the skinned controls still behave as standard ones.
#include "pixels.h"

#include "toolkit/skin/win32/control_skin.h"
#include "toolkit/win32/handle.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace tavmoor::toolkit::win32 {
namespace {

// The frame colour expected from every skinned control under SkinScheme::lavenderGrey, and the
// value controlSkinFrameColour must return for that scheme.
constexpr COLORREF kScheme3Frame = RGB(198, 197, 215);
// The parent paints its static-coloured children with this colour, so a pixel of it beside a check
// box or group box shows that the control left the parent's background showing.
constexpr COLORREF kParentBackground = RGB(250, 240, 200);
constexpr COLORREF kParentText = RGB(0, 0, 128);
constexpr wchar_t kParentClass[] = L"TavmoorControlSkinTestWindow";

// Colours are compared as text so that a failed expectation prints both sides as readable
// components; CLR_INVALID becomes "invalid" so a failed pixel read is not mistaken for a colour.
std::string rgbText(COLORREF colour) {
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%u,%u,%u)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return colour == CLR_INVALID ? std::string("invalid") : std::string(text);
}

// What the test window saw from its controls, and the colours it answers with.
struct ParentRecord {
    // Counted from BN_CLICKED notifications only, so a check box click that the skin swallowed
    // would leave it unchanged.
    int clicks = 0;
    HWND lastClicked = nullptr;
    // Owned by the record and handed out on WM_CTLCOLORSTATIC, so it must live as long as the
    // window.
    UniqueBrush background{CreateSolidBrush(kParentBackground)};
};

// Ties the window to its ParentRecord through GWLP_USERDATA at WM_NCCREATE. Messages that arrive
// before that find no record and fall through to DefWindowProcW, which is why each branch checks
// record.
LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* record = reinterpret_cast<ParentRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The notification code is in the high word of wParam and the sending control's handle is in
    // lParam.
    if (record && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        ++record->clicks;
        record->lastClicked = reinterpret_cast<HWND>(lParam);
        return 0;
    }
    // Gives controls that ask for static colours the parent's own text colour, background colour
    // and brush.
    if (record && message == WM_CTLCOLORSTATIC) {
        SetTextColor(reinterpret_cast<HDC>(wParam), kParentText);
        SetBkColor(reinterpret_cast<HDC>(wParam), kParentBackground);
        return reinterpret_cast<LRESULT>(record->background.get());
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Called from every SetUp. After the first call the class already exists, so the result is
// ignored.
void registerParentClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = parentProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kParentClass;
    RegisterClassExW(&windowClass); // a second registration fails harmlessly
}

// The up-down class comes from comctl32, which the toolkit does not link.
// The module stays loaded for the whole process: its class must outlive
// every window made from it.
bool registerUpDownClass() {
    const HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    if (!comctl) {
        return false;
    }
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    // The FARPROC is cast through a plain function-pointer type before taking the real signature
    // of InitCommonControlsEx.
    const auto init = reinterpret_cast<InitFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(comctl, "InitCommonControlsEx")));
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS};
    // The result is false when the export is missing or when it refuses to register the up-down
    // class.
    return init && init(&classes);
}

// Drains the queue without waiting, so that posted painting and notifications are handled before
// any pixel is read.
void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

using testing_support::clientPixel;
using testing_support::halfHeight;
using testing_support::windowPixel;

std::string leftFrame(HWND window) { return rgbText(testing_support::leftFramePixel(window)); }

// Selects the control's own font into its DC, reads the font height, then restores the previous
// font before releasing the DC. Controls made by add always have DEFAULT_GUI_FONT set.
int captionHeight(HWND control) {
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
}

// The current window procedure. Comparing it before and after the skin shows whether the skin left
// a subclass behind.
LONG_PTR procedureOf(HWND window) { return GetWindowLongPtrW(window, GWLP_WNDPROC); }

class ControlSkin : public testing::Test {
protected:
    // &record_ is the creation parameter that parentProcedure stores at WM_NCCREATE.
    // WS_CLIPCHILDREN keeps the parent from painting over its controls. Showing and pumping
    // finishes the first paint before any test reads pixels.
    void SetUp() override {
        registerParentClass();
        parent_.reset(CreateWindowExW(0, kParentClass, L"Control skin", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                                      480, 340, nullptr, nullptr, GetModuleHandleW(nullptr), &record_));
        ASSERT_TRUE(parent_);
        ShowWindow(parent_.get(), SW_SHOWNORMAL);
        UpdateWindow(parent_.get());
        pumpMessages();
    }

    // setControlSkin takes no window, so each test switches it off to leave the next test starting
    // unskinned.
    void TearDown() override { setControlSkin(SkinScheme::off); }

    // place.right and place.bottom are passed as width and height, not as corners. For example,
    // {10, top, 120, 22} gives a 120 by 22 control at (10, top).
    HWND add(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, RECT place) {
        const HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                                             place.left, place.top, place.right, place.bottom, parent_.get(), nullptr,
                                             GetModuleHandleW(nullptr), nullptr);
        EXPECT_TRUE(control) << "cannot create a " << std::string(className, className + wcslen(className));
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return control;
    }

    // The client edge gives the two-pixel sunken border that the skin's frame replaces.
    HWND addEdit(int top, DWORD style = 0) {
        return add(L"EDIT", L"12", ES_AUTOHSCROLL | style, WS_EX_CLIENTEDGE, {10, top, 120, 22});
    }

    // RDW_FRAME repaints the non-client frames where leftFrame reads, RDW_ALLCHILDREN reaches
    // every control, and RDW_UPDATENOW paints before returning.
    void redraw() {
        RedrawWindow(parent_.get(), nullptr, nullptr,
                     RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pumpMessages();
    }

    // Declared before parent_, so it is destroyed after the window and its brush is still valid
    // while the window goes away.
    ParentRecord record_;
    UniqueWindow parent_;
};

TEST_F(ControlSkin, FramesEditFieldsPresentAndFutureInTheSchemeColour) {
    // One edit is made before the skin is switched on and one after, so both existing and new
    // edits must be framed.
    const HWND before = addEdit(10);
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    const HWND after = addEdit(40);
    redraw();

    for (const HWND edit : {before, after}) {
        EXPECT_EQ(leftFrame(edit), rgbText(kScheme3Frame));
        // Inside the frame, the rest of the old 2-pixel edge shows the field's background.
        EXPECT_EQ(rgbText(windowPixel(edit, 1, halfHeight(edit))), rgbText(GetSysColor(COLOR_WINDOW)));
    }
}

// Enabling is followed only by UpdateWindow and a pump, not redraw, so the change of state alone
// must bring back the scheme frame.
TEST_F(ControlSkin, DisabledEditGetsAPlainGreyFrameUntilEnabled) {
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    const HWND edit = addEdit(10, WS_DISABLED);
    redraw();
    EXPECT_EQ(leftFrame(edit), rgbText(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_NE(leftFrame(edit), rgbText(kScheme3Frame));

    EnableWindow(edit, TRUE);
    UpdateWindow(edit);
    pumpMessages();
    EXPECT_EQ(leftFrame(edit), rgbText(kScheme3Frame));
}

TEST_F(ControlSkin, PushButtonIsFlatAndDarkensItsFrameWhilePressed) {
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    const HWND button = add(L"BUTTON", L"关机", BS_PUSHBUTTON | BS_MULTILINE, 0, {10, 10, 75, 25});
    redraw();
    EXPECT_EQ(leftFrame(button), rgbText(kScheme3Frame));
    EXPECT_EQ(rgbText(clientPixel(button, 2, 2)), rgbText(GetSysColor(COLOR_BTNFACE)));

    // No redraw comes between setting the state and reading the frame, so the pressed frame must
    // be drawn as the state changes.
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    const std::string pressed = leftFrame(button);
    EXPECT_NE(pressed, rgbText(kScheme3Frame));
    EXPECT_NE(pressed, rgbText(GetSysColor(COLOR_BTNFACE)));

    SendMessageW(button, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(leftFrame(button), rgbText(kScheme3Frame));
}

// BM_CLICK goes through the skinned button. The check must toggle and the parent must be notified
// each time, so clicks counts 1 and then 2.
TEST_F(ControlSkin, CheckBoxStillTogglesAndReportsClicksWhileSkinned) {
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    const HWND box = add(L"BUTTON", L"开机自动运行", BS_AUTOCHECKBOX | BS_MULTILINE, 0, {10, 10, 160, 20});
    redraw();

    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(record_.clicks, 1);
    EXPECT_EQ(record_.lastClicked, box);

    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(record_.clicks, 2);
}

TEST_F(ControlSkin, CheckBoxDrawsAFlatBoxOnTheParentsBackground) {
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    const HWND box = add(L"BUTTON", L"开机自动运行", BS_AUTOCHECKBOX | BS_MULTILINE, 0, {10, 10, 160, 20});
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    redraw();
    // A 13-pixel box centred in the 20-pixel-high control gives boxTop = 3. So (0, 9) is the box's
    // left edge, (6, 3) its top edge, the tick pixel is at (5, 11), and the far column (159, 0)
    // shows the parent's background.
    const int boxTop = (20 - 13) / 2;
    EXPECT_EQ(rgbText(clientPixel(box, 0, boxTop + 6)), rgbText(kScheme3Frame));
    EXPECT_EQ(rgbText(clientPixel(box, 6, boxTop)), rgbText(kScheme3Frame));
    EXPECT_EQ(rgbText(clientPixel(box, 159, 0)), rgbText(kParentBackground));
    // The tick's middle stroke passes through (5, 7) of the box.
    EXPECT_EQ(rgbText(clientPixel(box, 5, boxTop + 8)), rgbText(GetSysColor(COLOR_WINDOWTEXT)));
}

TEST_F(ControlSkin, GroupBoxFrameTakesTheSchemeColour) {
    const HWND group = add(L"BUTTON", L"设置", BS_GROUPBOX, 0, {10, 10, 170, 90});
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    redraw();
    EXPECT_EQ(leftFrame(group), rgbText(kScheme3Frame));
    // (85, 89) is the middle of the bottom row of the 170 by 90 group box.
    EXPECT_EQ(rgbText(clientPixel(group, 85, 89)), rgbText(kScheme3Frame));
    // The top line runs through the middle of the caption, which sits on the
    // parent's background from x = 8, with a little room before it.
    const int topLine = captionHeight(group) / 2;
    EXPECT_EQ(rgbText(clientPixel(group, 3, topLine)), rgbText(kScheme3Frame));
    EXPECT_EQ(rgbText(clientPixel(group, 7, topLine)), rgbText(kParentBackground));
}

TEST_F(ControlSkin, GroupBoxHoldingControlsPaintsItsInteriorAroundThem) {
    const HWND group = add(L"BUTTON", L"设置", BS_GROUPBOX, 0, {10, 10, 170, 90});
    const HWND inside = add(L"EDIT", L"22", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {10, 30, 60, 22});
    // SetParent keeps the edit's coordinates, so within the group it covers x 10 to 70 and y 30 to
    // 52.
    SetParent(inside, group);
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    redraw();
    // (120, 60) lies outside the edit and must show the parent's background, while (40, 40) lies
    // inside it and must keep the field's colour: the interior is painted around the child.
    EXPECT_EQ(rgbText(clientPixel(group, 120, 60)), rgbText(kParentBackground));
    EXPECT_EQ(rgbText(clientPixel(group, 40, 40)), rgbText(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(leftFrame(inside), rgbText(kScheme3Frame));
}

TEST_F(ControlSkin, DropDownComboBoxAndUpDownGetAFrame) {
    // The up-down class must exist before add can create one.
    ASSERT_TRUE(registerUpDownClass());
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    const HWND combo = add(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 0, {10, 10, 120, 120});
    const HWND upDown = add(L"msctls_updown32", L"", 0, 0, {140, 10, 18, 24});
    redraw();
    for (const HWND control : {combo, upDown}) {
        EXPECT_EQ(rgbText(clientPixel(control, 0, halfHeight(control))), rgbText(kScheme3Frame));
    }
}

// Procedures are recorded before the skin goes on. After switching off, both controls and a new
// edit must have the plain procedure back, with no subclass left in place.
TEST_F(ControlSkin, SwitchingOffRestoresTheNormalDrawing) {
    const HWND edit = addEdit(10);
    const HWND button = add(L"BUTTON", L"重启", BS_PUSHBUTTON, 0, {10, 40, 75, 25});
    const LONG_PTR editProcedure = procedureOf(edit);
    const LONG_PTR buttonProcedure = procedureOf(button);
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    redraw();
    ASSERT_EQ(leftFrame(edit), rgbText(kScheme3Frame));
    ASSERT_EQ(leftFrame(button), rgbText(kScheme3Frame));

    EXPECT_TRUE(setControlSkin(SkinScheme::off));
    redraw();
    EXPECT_NE(leftFrame(edit), rgbText(kScheme3Frame));
    EXPECT_NE(leftFrame(button), rgbText(kScheme3Frame));
    EXPECT_EQ(procedureOf(edit), editProcedure);
    EXPECT_EQ(procedureOf(button), buttonProcedure);

    const HWND later = addEdit(80);
    redraw();
    EXPECT_EQ(procedureOf(later), editProcedure);
    EXPECT_NE(leftFrame(later), rgbText(kScheme3Frame));
}

// A procedure put over the skinned edit by someone else, as a program would.
constexpr UINT kAskTheOuterProcedure = WM_APP + 7;
// A value that only outerProcedure gives, so getting it back proves the outer procedure is still
// in the chain.
constexpr LRESULT kOuterAnswer = 4242;

// Answers its private message itself and passes everything else to the procedure it replaced,
// which is kept in GWLP_USERDATA.
LRESULT CALLBACK outerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAskTheOuterProcedure) {
        return kOuterAnswer;
    }
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

TEST_F(ControlSkin, ProcedureInstalledOverTheSkinSurvivesSwitchingOff) {
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    const HWND edit = addEdit(10);
    // SetWindowLongPtrW returns the skin's procedure that it replaces, and that value is stored
    // where outerProcedure looks for it.
    SetWindowLongPtrW(edit, GWLP_USERDATA,
                      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&outerProcedure)));

    // Switching off must neither cut the outer procedure out nor break its link to the edit: the
    // private message is still answered and the text still reaches the edit.
    EXPECT_TRUE(setControlSkin(SkinScheme::off));
    redraw();
    EXPECT_EQ(SendMessageW(edit, kAskTheOuterProcedure, 0, 0), kOuterAnswer);
    SetWindowTextW(edit, L"30");
    wchar_t text[8]{};
    GetWindowTextW(edit, text, 8);
    EXPECT_STREQ(text, L"30");
    EXPECT_NE(leftFrame(edit), rgbText(kScheme3Frame));

    // And switched on again, the skin applies through the same chain.
    EXPECT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    redraw();
    EXPECT_EQ(leftFrame(edit), rgbText(kScheme3Frame));
}

// Only blueGrey, grey and lavenderGrey have a frame colour, and all three must differ.
TEST(ControlSkinColours, SchemeThreeIsLavenderGreyAndTheSchemesDiffer) {
    EXPECT_EQ(controlSkinFrameColour(SkinScheme::lavenderGrey), kScheme3Frame);
    ASSERT_TRUE(controlSkinFrameColour(SkinScheme::blueGrey) && controlSkinFrameColour(SkinScheme::grey));
    EXPECT_NE(controlSkinFrameColour(SkinScheme::blueGrey), controlSkinFrameColour(SkinScheme::grey));
    EXPECT_NE(controlSkinFrameColour(SkinScheme::blueGrey), kScheme3Frame);
    EXPECT_NE(controlSkinFrameColour(SkinScheme::grey), kScheme3Frame);
}

// Each scheme, lavenderGrey itself included, is reached from lavenderGrey on an existing edit,
// which must take that scheme's frame colour.
class ControlSkinScheme : public ControlSkin, public testing::WithParamInterface<SkinScheme> {};

TEST_P(ControlSkinScheme, ChangingTheSchemeRecoloursPresentControls) {
    const HWND edit = addEdit(10);
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    EXPECT_TRUE(setControlSkin(GetParam()));
    redraw();
    EXPECT_EQ(leftFrame(edit), rgbText(*controlSkinFrameColour(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(ControlSkinEachScheme, ControlSkinScheme,
                         testing::Values(SkinScheme::blueGrey, SkinScheme::grey, SkinScheme::lavenderGrey));

class ControlSkinOff : public ControlSkin, public testing::WithParamInterface<SkinScheme> {};

// Values with no frame colour, out-of-range numbers among them, are still accepted by
// setControlSkin and remove the frame.
TEST_P(ControlSkinOff, AnyOtherNumberSwitchesTheSkinOff) {
    const HWND edit = addEdit(10);
    ASSERT_TRUE(setControlSkin(SkinScheme::lavenderGrey));
    EXPECT_FALSE(controlSkinFrameColour(GetParam()));
    EXPECT_TRUE(setControlSkin(GetParam()));
    redraw();
    EXPECT_NE(leftFrame(edit), rgbText(kScheme3Frame));
}

INSTANTIATE_TEST_SUITE_P(ControlSkinOtherNumbers, ControlSkinOff,
                         testing::Values(SkinScheme::off, SkinScheme{4}, SkinScheme{-1}, SkinScheme{100}));

} // namespace
} // namespace tavmoor::toolkit::win32
