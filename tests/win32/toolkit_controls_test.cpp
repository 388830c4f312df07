// Controls inside group boxes, and the end of the program from a handler.
#include "toolkit_fixture.h"

#include "toolkit/geometry.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>

namespace tavmoor::toolkit::win32 {
namespace {

using testing_support::ToolkitTest;

// clang-format off
constexpr std::array kGrouped{
    ControlLayout{.kind = ControlKind::button, .name = "inner", .left = 10, .top = 16, .width = 60,
                  .height = 20, .text = "inner", .parent = "group", .tabStop = true},
    ControlLayout{.kind = ControlKind::editBox, .name = "field", .left = 80, .top = 16, .width = 60,
                  .height = 20, .parent = "group", .tabStop = true, .textColour = Rgb{0, 128, 0}},
    ControlLayout{.kind = ControlKind::groupBox, .name = "group", .left = 5, .top = 5, .width = 170,
                  .height = 60, .text = "group"},
    ControlLayout{.kind = ControlKind::timer, .name = "clock", .parent = "group", .visible = false,
                  .period = 20},
};
// clang-format on
const WindowLayout kGroupWindow{.title = "grouped", .width = 200, .height = 120, .visible = true, .controls = kGrouped};

class Controls : public ToolkitTest {};

TEST_F(Controls, AControlInsideAGroupBoxRaisesItsEventsAndGetsItsColours) {
    int clicks = 0;
    int leaves = 0;
    ui->onClicked(kGroupWindow, "inner", [&] { ++clicks; });
    ui->onLostFocus(kGroupWindow, "field", [&] { ++leaves; });
    ASSERT_TRUE(ui->loadWindow(kGroupWindow, nullptr, false));
    const HWND window = ui->windowHandle(kGroupWindow);
    // Identifiers follow each control's index in kGrouped, so 2 is the group box even though it is
    // listed after the controls that name it as their parent.
    const HWND button = testing_support::controlHandle(window, controlId(0));
    const HWND field = testing_support::controlHandle(window, controlId(1));
    const HWND group = testing_support::controlHandle(window, controlId(2));
    // The button is a child of the group box, not of the window, so its notifications go to the
    // group box; the click count below shows the toolkit still hands them to the handler.
    ASSERT_EQ(GetParent(button), group);

    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);

    SetForegroundWindow(window);
    // The field takes the focus first and the pump lets that settle; the count is then cleared so
    // only the move to the button is counted.
    SetFocus(field);
    pumpFor(std::chrono::milliseconds(50));
    leaves = 0;
    SetFocus(button);
    EXPECT_EQ(leaves, 0) << "raised once the focus change has finished";
    EXPECT_TRUE(pumpUntil([&] { return leaves == 1; }, std::chrono::seconds(2)));

    HDC dc = GetDC(field);
    // WM_CTLCOLOREDIT goes to an edit's parent, here the group box; the toolkit sets the field's
    // text colour on the device context it carries, so reading that context back gives the
    // layout's Rgb{0, 128, 0}.
    SendMessageW(group, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(field));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 128, 0));
    ReleaseDC(field, dc);
}

TEST_F(Controls, ATimerInsideAGroupBoxTicks) {
    int ticks = 0;
    ui->onTick(kGroupWindow, "clock", [&] { ++ticks; });
    ASSERT_TRUE(ui->loadWindow(kGroupWindow, nullptr, false));
    const HWND window = ui->windowHandle(kGroupWindow);
    // The invisible timer at index 3 names the group box as its parent, and its window is made
    // there.
    ASSERT_EQ(GetParent(testing_support::controlHandle(window, controlId(3))),
              testing_support::controlHandle(window, controlId(2)));
    EXPECT_TRUE(pumpUntil([&] { return ticks >= 2; }, std::chrono::seconds(2)));
}

// endProgram ends the process at once, with its code, from inside a handler:
// no close query and no destroyed event on the way.
TEST(EndProgramDeathTest, EndsTheProcessAtOnceWithItsCodeAndNoWindowEvents) {
    // The threadsafe style runs the statement in a fresh run of the test program rather than in a
    // copy of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each handler and the line after SendMessageW write to stderr, so an exit with code 3 and an
    // empty stderr shows there was no close query, no destroyed event and no return from the
    // click.
    EXPECT_EXIT(
        {
            Win32Toolkit ui(GetModuleHandleW(nullptr));
            ui.onCloseQuery(kGroupWindow, [] {
                std::fputs("close query\n", stderr);
                return true;
            });
            ui.onDestroyed(kGroupWindow, [] { std::fputs("destroyed\n", stderr); });
            ui.onClicked(kGroupWindow, "inner", [&ui] { ui.endProgram(3); });
            ui.loadWindow(kGroupWindow, nullptr, false);
            SendMessageW(testing_support::controlHandle(ui.windowHandle(kGroupWindow), controlId(0)), BM_CLICK, 0, 0);
            std::fputs("returned\n", stderr);
        },
        testing::ExitedWithCode(3), testing::IsEmpty());
}

} // namespace
} // namespace tavmoor::toolkit::win32
