// What the process holds of the program icon's .ico file (some 100 KB)
// while its icons are only shown: no copy. The main window's icons and its
// tray icon are made from a copy that is dropped once they are made, at the
// start and again at a new scale.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>

namespace tavmoor::toolkit::win32 {
namespace {

using namespace std::chrono_literals;
using layouts::mainWindow;
using testing_support::ToolkitTest;

// The committed file's header and directory: what starts every copy of the
// file, and nothing else. The executable's resources keep the directory in
// another form (an icon group naming its images), and an icon made from an
// image holds pixels. Read straight into the array, so reading it leaves no
// copy in a heap.
struct FileHead {
    std::array<std::uint8_t, 6 + 16 * 16> bytes{};
    std::size_t size = 0;
    std::span<const std::uint8_t> view() const { return std::span(bytes).first(size); }
};

std::optional<FileHead> committedFileHead() {
    const HANDLE file = CreateFileA(TAVMOOR_SOURCE_DIR "/src/layouts/tavmoor.ico", GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    FileHead head;
    DWORD read = 0;
    bool ok = ReadFile(file, head.bytes.data(), 6, &read, nullptr) && read == 6;
    const std::size_t images = ok ? head.bytes[4] | head.bytes[5] << 8 : 0;
    ok = ok && images > 0 && 6 + 16 * images <= head.bytes.size();
    if (ok) {
        const auto directory = static_cast<DWORD>(16 * images);
        ok = ReadFile(file, head.bytes.data() + 6, directory, &read, nullptr) && read == directory;
        head.size = 6 + directory;
    }
    CloseHandle(file);
    return ok ? std::optional(head) : std::nullopt;
}

// Where a block in use in any heap of the process holds the bytes: the
// block's size and the bytes' offset in it.
struct Found {
    std::size_t blockSize = 0;
    std::size_t offset = 0;
    friend bool operator==(const Found&, const Found&) = default;
};

void PrintTo(const Found& found, std::ostream* out) {
    *out << "at offset " << found.offset << " of a block of " << found.blockSize << " bytes in use";
}

struct HeapSearch {
    bool walked = false; // every heap walked to its end
    std::optional<Found> found;
};

HeapSearch searchHeapsInUse(std::span<const std::uint8_t> bytes) {
    std::array<HANDLE, 256> heaps{};
    const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    HeapSearch search{.walked = count > 0 && count <= heaps.size()};
    for (DWORD i = 0; search.walked && !search.found && i < count; ++i) {
        HeapLock(heaps[i]);
        PROCESS_HEAP_ENTRY entry{};
        while (!search.found && HeapWalk(heaps[i], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                const auto* first = static_cast<const std::uint8_t*>(entry.lpData);
                const auto* last = first + entry.cbData;
                if (const auto* at = std::search(first, last, bytes.begin(), bytes.end()); at != last) {
                    search.found = Found{entry.cbData, static_cast<std::size_t>(at - first)};
                }
            }
        }
        search.walked = search.found || GetLastError() == ERROR_NO_MORE_ITEMS;
        HeapUnlock(heaps[i]);
    }
    return search;
}

class IconMemory : public ToolkitTest {
protected:
    // Moves the main window to a monitor at `dpi` as Windows does.
    void moveToScale(HWND window, int dpi) {
        RECT suggested{};
        GetWindowRect(window, &suggested);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        pumpFor(50ms);
    }
};

TEST_F(IconMemory, NoHeapHoldsTheProgramIconsFileOnceTheIconsAreMade) {
    // On the stack: the test itself holds no block with the bytes.
    const std::optional<FileHead> head = committedFileHead();
    ASSERT_TRUE(head) << "the committed tavmoor.ico could not be read";
    ASSERT_TRUE(ui->loadWindow(mainWindow(), nullptr, false));
    const HWND main = ui->windowHandle(mainWindow());
    ASSERT_NE(SendMessageW(main, WM_GETICON, ICON_SMALL, 0), 0) << "the window has no icon";
    ui->setTrayIcon(mainWindow(), ui->icon(mainWindow()), "Tavmoor");
    ASSERT_NE(ui->trayIcon(mainWindow()), nullptr) << "no tray icon";
    const HeapSearch atStart = searchHeapsInUse(head->view());
    ASSERT_TRUE(atStart.walked) << "a heap could not be walked";
    EXPECT_EQ(atStart.found, std::nullopt) << "after the window and tray icons were made";

    const HICON small96 = reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_SMALL, 0));
    moveToScale(main, 144);
    ASSERT_NE(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_SMALL, 0)), small96)
        << "the window's icons were not made again at 150 %";
    const HeapSearch atNewScale = searchHeapsInUse(head->view());
    ASSERT_TRUE(atNewScale.walked) << "a heap could not be walked";
    EXPECT_EQ(atNewScale.found, std::nullopt) << "after the icons were made at 150 %";

    // The search sees a copy where there is one.
    const auto copy = layouts::programIcon();
    ASSERT_EQ(copy.size(), 99678u);
    const HeapSearch withCopy = searchHeapsInUse(head->view());
    ASSERT_TRUE(withCopy.walked) << "a heap could not be walked";
    EXPECT_EQ(withCopy.found, (Found{copy.size(), 0})) << "a copy in use was not found";
}

} // namespace
} // namespace tavmoor::toolkit::win32
