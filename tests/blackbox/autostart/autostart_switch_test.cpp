// Start with Windows as a user switches it in Tavmoor.exe: the check box and
// the tray menu's item write the Run value with the program's full path and
// remove it, and a value already there shows as switched on. These tests
// change the prefix's Run keys, so they run in a Wine prefix of their own
// (autostart_in_own_prefix.sh) and remove the value before and after each test.
#include "running_tavmoor.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tavmoor::blackbox {
namespace {
using namespace std::chrono_literals;

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr int kAutostartBox = 7;             // 选择框_开机自动运行: layout index 6, plus one
constexpr WPARAM kAutostartMenuItem = 20003; // the tray menu's "开机自动运行": item 3 of the menu

struct Stored {
    DWORD type = 0;
    std::wstring text;
    friend bool operator==(const Stored&, const Stored&) = default;
    friend void PrintTo(const Stored& stored, std::ostream* out) {
        *out << "type " << stored.type << " \"" << std::filesystem::path(stored.text).string() << "\"";
    }
};

// A fresh folder whose path has no space (TempFolder's names have one), removed afterwards.
class FolderWithoutSpace {
public:
    FolderWithoutSpace() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                (L"tavmoor-autostart-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
        std::filesystem::create_directories(path_);
    }
    FolderWithoutSpace(const FolderWithoutSpace&) = delete;
    FolderWithoutSpace& operator=(const FolderWithoutSpace&) = delete;
    ~FolderWithoutSpace() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::optional<Stored> runValue(HKEY root) {
    Stored stored;
    wchar_t data[1024] = {};
    DWORD bytes = sizeof data;
    if (RegGetValueW(root, kRunKey, L"Tavmoor", RRF_RT_ANY | RRF_NOEXPAND, &stored.type, data, &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    stored.text = stored.type == REG_SZ ? data : L"";
    return stored;
}

void removeRunValues() {
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kRunKey, L"Tavmoor");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Tavmoor");
}

class Autostart : public testing::Test {
protected:
    Autostart() { removeRunValues(); }
    ~Autostart() override {
        tavmoor.reset();
        removeRunValues();
    }

    void start(const std::filesystem::path& folder) {
        tavmoor.emplace(folder);
        main = tavmoor->mainWindow();
        ASSERT_NE(main, nullptr);
        box = GetDlgItem(main, kAutostartBox);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(textOf(box), L"开机自动运行");
        ShowWindow(main, SW_SHOWNORMAL);
    }

    // A click on the box: it toggles itself and notifies the program, which
    // has run its handler when the call returns.
    void clickBox() {
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutW(box, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored));
    }
    // The menu item's command, as the tray menu sends it once it closes. Sent,
    // not posted: a message sent from another thread overtakes posted ones, so
    // a posted command followed by a sent probe could still be waiting.
    void selectMenuItem() {
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_COMMAND, kAutostartMenuItem, 0, SMTO_ABORTIFHUNG, 5000, &ignored));
    }
    bool boxChecked() {
        DWORD_PTR state = 0;
        SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
        return state == BST_CHECKED;
    }

    static std::wstring exePath(const std::filesystem::path& folder) { return (folder / L"Tavmoor.exe").wstring(); }

    std::optional<RunningTavmoor> tavmoor;
    HWND main = nullptr;
    HWND box = nullptr;
};

TEST_F(Autostart, TheCheckBoxStoresTheFullPathAndRemovesIt) {
    const FolderWithoutSpace folder;
    start(folder.path());
    ASSERT_FALSE(boxChecked());

    clickBox();
    EXPECT_TRUE(boxChecked());
    EXPECT_EQ(runValue(HKEY_LOCAL_MACHINE), (Stored{REG_SZ, exePath(folder.path())}));
    EXPECT_EQ(runValue(HKEY_CURRENT_USER), std::nullopt);

    clickBox();
    EXPECT_FALSE(boxChecked());
    EXPECT_EQ(runValue(HKEY_LOCAL_MACHINE), std::nullopt);
    EXPECT_EQ(runValue(HKEY_CURRENT_USER), std::nullopt);
}

// The menu's check mark cannot be read from outside; what the next selection
// does tells it: on when it switches off, off when it switches on.
TEST_F(Autostart, TheMenuItemSwitchesAndMovesBothMarks) {
    const FolderWithoutSpace folder;
    start(folder.path());

    selectMenuItem();
    EXPECT_TRUE(boxChecked());
    EXPECT_EQ(runValue(HKEY_LOCAL_MACHINE), (Stored{REG_SZ, exePath(folder.path())}));

    clickBox(); // off from the box: the menu's mark goes off with it
    EXPECT_FALSE(boxChecked());
    EXPECT_EQ(runValue(HKEY_LOCAL_MACHINE), std::nullopt);

    selectMenuItem();
    EXPECT_TRUE(boxChecked()) << "the menu's mark was off";
    EXPECT_EQ(runValue(HKEY_LOCAL_MACHINE), (Stored{REG_SZ, exePath(folder.path())}));

    selectMenuItem();
    EXPECT_FALSE(boxChecked()) << "the menu's mark was on";
    EXPECT_EQ(runValue(HKEY_LOCAL_MACHINE), std::nullopt);
}

TEST_F(Autostart, AValueStoredBeforeTheStartChecksBothMarksAndStaysAsItIs) {
    const DWORD number = 7;
    const std::wstring elsewhere = L"D:\\elsewhere\\other.exe";
    struct Case {
        HKEY root;
        DWORD type;
        const void* data;
        DWORD bytes;
        Stored stored;
    };
    // clang-format off
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, REG_SZ, elsewhere.c_str(), static_cast<DWORD>((elsewhere.size() + 1) * 2),
         {REG_SZ, elsewhere}},
        {HKEY_CURRENT_USER, REG_DWORD, &number, sizeof number, {REG_DWORD, L""}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root == HKEY_LOCAL_MACHINE ? "machine" : "user");
        removeRunValues();
        ASSERT_EQ(RegSetKeyValueW(c.root, kRunKey, L"Tavmoor", c.type, c.data, c.bytes), ERROR_SUCCESS);
        const FolderWithoutSpace folder;
        start(folder.path());

        EXPECT_TRUE(boxChecked());
        pause(500ms);
        EXPECT_EQ(runValue(c.root), c.stored) << "left unchanged";

        selectMenuItem();
        EXPECT_FALSE(boxChecked()) << "the menu's mark was on";
        EXPECT_EQ(runValue(c.root), std::nullopt);
        tavmoor.reset();
    }
}

TEST_F(Autostart, AnInstallFolderWithASpaceStoresTheQuotedPath) {
    const TempFolder folder{L"tavmoor 自动 运行"};
    start(folder.path());

    clickBox();

    EXPECT_EQ(runValue(HKEY_LOCAL_MACHINE), (Stored{REG_SZ, L"\"" + exePath(folder.path()) + L"\""}));
}

} // namespace
} // namespace tavmoor::blackbox
