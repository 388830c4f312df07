// What the process holds of the program icon's .ico file (some 100 KB)
// while its icons are only shown: no copy, and no pages that held one. The
// main window's icons and its tray icon are made from a copy that is dropped
// once they are made, at the start and again at a new scale; each copy's
// pages go back to the system with it.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "toolkit/ico.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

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

    // The search sees a copy where there is one (a copy of the program's own
    // lies in pages of its own, so the search is shown one in a heap).
    const auto copy = layouts::programIcon();
    ASSERT_EQ(copy.size(), 99678u);
    const std::vector<std::uint8_t> inHeap(copy.begin(), copy.end());
    const HeapSearch withCopy = searchHeapsInUse(head->view());
    ASSERT_TRUE(withCopy.walked) << "a heap could not be walked";
    EXPECT_EQ(withCopy.found, (Found{inHeap.size(), 0})) << "a copy in use was not found";
}

// Where each copy of the program icon's file made through
// recordingProgramIcon began.
std::vector<const std::uint8_t*> copiesMade;

toolkit::IcoFile recordingProgramIcon() {
    toolkit::IcoFile copy = layouts::programIcon();
    copiesMade.push_back(copy.data());
    return copy;
}

// What a copy holds that tells it from what may lie at its address later:
// the file's largest image, at its offset.
struct CopyPart {
    std::size_t offset = 0;
    std::span<const std::uint8_t> bytes;
};

CopyPart largestImage(std::span<const std::uint8_t> file) {
    const std::vector<IcoImage> images = parseIco(file);
    const auto largest = std::max_element(images.begin(), images.end(), [](const IcoImage& a, const IcoImage& b) {
        return a.data.size() < b.data.size();
    });
    return largest == images.end()
               ? CopyPart{}
               : CopyPart{static_cast<std::size_t>(largest->data.data() - file.data()), largest->data};
}

// Whether the memory at `copy` holds the part's bytes at the part's offset.
bool holds(const std::uint8_t* copy, const CopyPart& part) {
    std::vector<std::uint8_t> there(part.bytes.size());
    SIZE_T read = 0;
    return ReadProcessMemory(GetCurrentProcess(), copy + part.offset, there.data(), there.size(), &read) &&
           read == there.size() && std::equal(there.begin(), there.end(), part.bytes.begin());
}

// Whether the pages of the copy that began at `copy` went back to the
// system: its address is free, or the system has handed it out again (Wine
// gives the lowest free addresses first, so a freed copy's place is soon
// taken): a reservation of its own begins there, which a block inside a
// heap never does, and it holds other bytes.
bool givenBack(const std::uint8_t* copy, const CopyPart& part) {
    MEMORY_BASIC_INFORMATION page{};
    if (VirtualQuery(copy, &page, sizeof page) != sizeof page) {
        return false;
    }
    return page.State == MEM_FREE || (page.AllocationBase == copy && !holds(copy, part));
}

// Each copy whose pages were not given back, with what the system says of
// its first page, for a failure's message.
std::string copiesNotGivenBack(const std::vector<const std::uint8_t*>& copies, const CopyPart& part) {
    std::string kept;
    for (const std::uint8_t* copy : copies) {
        MEMORY_BASIC_INFORMATION page{};
        if (!givenBack(copy, part) && VirtualQuery(copy, &page, sizeof page) == sizeof page) {
            char line[200];
            std::snprintf(line, sizeof line, "%p: state 0x%lx, in a region of %zu bytes of a reservation at %p%s; ",
                          static_cast<const void*>(copy), static_cast<unsigned long>(page.State), page.RegionSize,
                          page.AllocationBase, holds(copy, part) ? ", still holding the copy's bytes" : "");
            kept += line;
        }
    }
    return kept;
}

TEST_F(IconMemory, EveryCopyOfTheProgramIconsFileGivesItsPagesBackOnceTheIconsAreMade) {
    // Kept for the whole test, so no recorded copy can lie where it lies.
    const toolkit::IcoFile reference = layouts::programIcon();
    const CopyPart part = largestImage(reference);
    ASSERT_GT(part.bytes.size(), 60000u) << "the program icon's file has no 128-pixel image";
    copiesMade.clear();
    toolkit::WindowLayout recording = mainWindow();
    recording.icon = recordingProgramIcon;
    ASSERT_TRUE(ui->loadWindow(recording, nullptr, false));
    const HWND window = ui->windowHandle(recording);
    ASSERT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0) << "the window has no icon";
    ui->setTrayIcon(recording, recordingProgramIcon, "Tavmoor");
    ASSERT_NE(ui->trayIcon(recording), nullptr) << "no tray icon";
    ASSERT_FALSE(copiesMade.empty()) << "no icon was made from the recording source";
    EXPECT_EQ(copiesNotGivenBack(copiesMade, part), "") << "after the window and tray icons were made";

    const std::size_t madeAtStart = copiesMade.size();
    moveToScale(window, 144);
    ASSERT_GT(copiesMade.size(), madeAtStart) << "no icon was made again at 150 %";
    EXPECT_EQ(copiesNotGivenBack(copiesMade, part), "") << "after the icons were made at 150 %";

    // The check sees a copy while the copy is there.
    const toolkit::IcoFile copy = recordingProgramIcon();
    EXPECT_FALSE(givenBack(copy.data(), part)) << "a copy in use was taken for given back";
}

} // namespace
} // namespace tavmoor::toolkit::win32
