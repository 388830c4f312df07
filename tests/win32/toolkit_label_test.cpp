// A label written while its window is hidden is not repainted then; when the
// window is shown, it paints the text it holds, as one written on screen.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"

#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using layouts::MainWindow;
using layouts::mainWindow;
using testing_support::ToolkitTest;

class Labels : public ToolkitTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
        main = ui->windowHandle(mainWindow());
        label = testing_support::controlOf(main, mainWindow(), MainWindow::clockLabel);
        ASSERT_NE(label, nullptr);
    }

    void write(const char* text) { ui->setText(mainWindow(), MainWindow::clockLabel, text); }

    void show(bool visible) {
        ui->setVisible(mainWindow(), visible);
        pumpFor(300ms);
    }

    // The label's pixels as they are on screen.
    std::vector<COLORREF> picture() {
        RECT area{};
        GetClientRect(label, &area);
        std::vector<COLORREF> pixels;
        const HDC dc = GetDC(label);
        for (int y = 0; y < area.bottom; ++y) {
            for (int x = 0; x < area.right; ++x) {
                pixels.push_back(GetPixel(dc, x, y));
            }
        }
        ReleaseDC(label, dc);
        return pixels;
    }

    HWND main = nullptr;
    HWND label = nullptr;
};

TEST_F(Labels, ATextWrittenWhileHiddenIsPaintedWhenTheWindowIsShown) {
    write("2026\xc4\xea"
          "1\xd4\xc2"
          "1\xc8\xd5"); // 2026年1月1日
    show(true);
    const auto first = picture();
    write("2027\xc4\xea"
          "8\xd4\xc2"
          "8\xc8\xd5"); // 2027年8月8日
    pumpFor(300ms);
    const auto second = picture();
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second) << "the two texts look different on screen";

    show(false);
    write("2026\xc4\xea"
          "1\xd4\xc2"
          "1\xc8\xd5");
    show(true);
    EXPECT_EQ(picture(), first) << "shown with the text written while it was hidden";
}

} // namespace
} // namespace tavmoor::toolkit::win32
