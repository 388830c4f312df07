// The tray's plain decisions: the tooltip's cut, the tray event codes, the
// image an .ico file gives the tray, the pop-up menu's items, and the order
// of shell requests as the icon is added, changed, refused and removed.
#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"
#include "support/le_bytes.h"
#include "toolkit/tray/popup_menu.h"
#include "toolkit/tray/tray.h"
#include "toolkit/tray/tray_icon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavmoor {
namespace {

using testing::ElementsAre;
using testing_bytes::Bytes;
using testing_bytes::put16;
using testing_bytes::put32;
using toolkit::PopupEntry;

// --- Tooltip -------------------------------------------------------------------

TEST(TrayTooltip, KeepsAtMost62BytesAndNeverHalfACharacter) {
    // 60, 61 and 62 single bytes place a two-byte character so that it either ends exactly at byte
    // 62 or would straddle it.
    const std::string a60(60, 'a');
    const std::string a61(61, 'a');
    const std::string a62(62, 'a');
    const std::string han = "\xb9\xd8"; // 关
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"Tavmoor", "Tavmoor"},
        {"", ""},
        {a62, a62},             // 62 bytes: whole
        {a62 + "b", a62},       // 63 bytes: cut to 62
        {a60 + han, a60 + han}, // a double-byte character ending at byte 62
        {a60 + han + "b", a60 + han},
        {a61 + han, a61}, // its lead byte would be left alone: dropped
        {a61 + han + han, a61},
    };
    // trayTooltip cuts at 62 bytes, then drops a lead byte left without its trail: 61 a's plus one
    // character would be 63 bytes, so only the 61 a's are kept.
    for (const auto& c : cases) {
        EXPECT_EQ(toolkit::trayTooltip(c.text), c.expected) << c.text.size() << " bytes";
    }
}

TEST(TrayTooltip, CharactersAreCountedFromTheStart) {
    std::string pairs;
    for (int i = 0; i < 31; ++i) {
        pairs += "\xb9\xd8"; // 关
    }
    // 31 characters of two bytes each are exactly 62 bytes, so the trailing b is all that is cut.
    EXPECT_EQ(toolkit::trayTooltip(pairs + "b"), pairs) << "31 whole characters fill the 62 bytes";
    // One leading single byte shifts every pair by one: the 31st pair would end at byte 63, so it
    // goes, leaving 61 bytes.
    EXPECT_EQ(toolkit::trayTooltip("a" + pairs), "a" + pairs.substr(0, 60)) << "the 31st character would be cut";
    // A trail byte that looks like a lead byte (0xB9 0xB9) does not shift the count.
    std::string lookalikes;
    for (int i = 0; i < 31; ++i) {
        lookalikes += "\xb9\xb9";
    }
    // Read from the start, the 32nd pair begins at byte 62 and is cut whole, so exactly 62 bytes
    // remain.
    EXPECT_EQ(toolkit::trayTooltip(lookalikes + "\xb9\xb9"), lookalikes);
}

// --- Tray event codes ------------------------------------------------------------

TEST(TrayEventCode, OnlyReleasesAndTheLeftDoubleClickRaiseAnEvent) {
    // Only whole lParam values are matched: 0x10202 has WM_LBUTTONUP in its low word yet gives no
    // event, so the higher bits are not masked off. WM_CONTEXTMENU counts as a right click, while
    // presses, moves, the middle button and NIN_SELECT give nothing.
    const struct {
        std::uintptr_t lParam;
        std::optional<toolkit::TrayEvent> code;
    } cases[] = {
        {0x202, toolkit::TrayEvent::leftButton},      // WM_LBUTTONUP
        {0x203, toolkit::TrayEvent::leftDoubleClick}, // WM_LBUTTONDBLCLK
        {0x205, toolkit::TrayEvent::rightButton},     // WM_RBUTTONUP
        {0x07B, toolkit::TrayEvent::rightButton},     // WM_CONTEXTMENU
        {0x200, std::nullopt},                        // WM_MOUSEMOVE
        {0x201, std::nullopt},                        // WM_LBUTTONDOWN
        {0x204, std::nullopt},                        // WM_RBUTTONDOWN
        {0x206, std::nullopt},                        // WM_RBUTTONDBLCLK
        {0x207, std::nullopt},                        // WM_MBUTTONDOWN
        {0x208, std::nullopt},                        // WM_MBUTTONUP
        {0x400, std::nullopt},                        // NIN_SELECT
        {0x10202, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolkit::trayEventCode(c.lParam), c.code) << std::hex << c.lParam;
    }
}

// --- The image the tray is made from -------------------------------------------

struct Image {
    // width goes into both the directory's width and height bytes; colours and bits fill its
    // colour-count and bit-count fields.
    std::uint8_t width;
    std::uint8_t colours;
    std::uint16_t bits;
    std::int32_t headerWidth; // the width its own bitmap header gives
};

// An .ico file whose images are 40-byte bitmap headers, back to back.
Bytes icoFile(const std::vector<Image>& images, std::uint16_t reserved = 0, std::uint16_t type = 1) {
    Bytes out;
    // The 6-byte header: reserved word, type (1 for an icon, 2 for a cursor) and image count, each
    // little-endian.
    put16(out, reserved);
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(images.size()));
    // The first image starts after the header and one 16-byte directory entry per image: with 5
    // images, at 6 + 80 = 86.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const Image& image : images) {
        // Directory entry: width, height, colour count, a reserved zero, planes 1, bit count, size
        // 40 and offset, 16 bytes in all.
        out.insert(out.end(), {image.width, image.width, image.colours, 0});
        put16(out, 1);
        put16(out, image.bits);
        put32(out, 40);
        put32(out, offset);
        // Each image is exactly 40 bytes, so the next one starts 40 further on.
        offset += 40;
    }
    for (const Image& image : images) {
        put32(out, 40);
        put32(out, static_cast<std::uint32_t>(image.headerWidth));
        // The header's height field is twice the width, as .ico bitmaps count their mask rows in
        // it.
        put32(out, static_cast<std::uint32_t>(image.headerWidth * 2));
        put16(out, 1);
        put16(out, image.bits);
        // 16 bytes of this header are written so far; 24 zero bytes bring it to the 40 declared.
        out.resize(out.size() + 24, 0);
    }
    return out;
}

Bytes cut(Bytes file, std::size_t length) {
    // Truncates the copy to length bytes.
    file.resize(length);
    return Bytes(file);
}

// Which image (by index) a file gives the tray for a wanted width; -1 for none.
int chosenIndex(const Bytes& file, int wanted) {
    const auto image = toolkit::trayImage(file, wanted);
    if (!image) {
        return -1;
    }
    // The image count is the little-endian word at bytes 4 and 5, so the directory ends at 6 plus
    // 16 per image.
    const std::size_t directoryEnd = 6 + 16 * (file[4] | file[5] << 8);
    // trayImage's data points into file itself, so the image's distance past the directory,
    // divided by the 40 bytes each image takes, is its index: the last of 5 images starts at 86 +
    // 160 = 246, index 4.
    return static_cast<int>((image->data.data() - file.data() - directoryEnd) / 40);
}

TEST(TrayImage, TheChoiceRule) {
    const std::vector<Image> program{
        {128, 0, 32, 128}, {64, 0, 32, 64}, {48, 0, 32, 48}, {32, 0, 32, 32}, {16, 0, 32, 16}};
    const std::vector<Image> sixteenColours{{48, 16, 4, 48}, {16, 16, 4, 16}, {32, 16, 4, 32}, {16, 0, 32, 16}};
    const Bytes wrongPointer = [] {
        Bytes file = icoFile({{16, 0, 32, 16}});
        // Byte 18 is the low byte of the only entry's offset; 0xF0 = 240 points well past the
        // 62-byte file.
        file[6 + 12] = 0xF0; // offset far past the end
        return file;
    }();
    const Bytes wrongSize = [] {
        Bytes file = icoFile({{16, 0, 32, 16}, {32, 0, 32, 32}});
        // Byte 30 is the low byte of the second entry's size: that image starts at 78 and the file
        // is 118 bytes long, so a size of 41 would end at 119.
        file[6 + 16 + 8] = 41; // the last image one byte longer than the file
        return file;
    }();
    const struct {
        const char* what;
        Bytes file;
        int wanted;
        int expected;
    } cases[] = {
        {"the program's directory, wanting 16: the last", icoFile(program), 16, 4},
        {"the program's directory, wanting 32: the last", icoFile(program), 32, 4},
        {"a 16-colour image of the wanted width", icoFile(sixteenColours), 16, 1},
        {"a 16-colour image of width 32", icoFile(sixteenColours), 32, 2},
        {"none matching: the last", icoFile({{48, 16, 4, 48}, {24, 16, 4, 24}}), 16, 1},
        {"fewer than 16 colours never match", icoFile({{16, 8, 3, 16}, {32, 0, 32, 32}}), 16, 1},
        {"a cursor file", icoFile({{16, 16, 4, 16}}, 0, 2), 16, 0},
        {"wrong reserved word", icoFile(program, 1), 16, -1},
        {"wrong type", icoFile(program, 0, 3), 16, -1},
        {"zero count", icoFile({}), 16, -1},
        {"directory cut short", cut(icoFile(program), 6 + 16 * 5 - 1), 16, -1},
        {"header only", cut(icoFile(program), 6), 16, -1},
        {"offset past the end", wrongPointer, 16, -1},
        {"size past the end", wrongSize, 16, -1},
        {"empty", {}, 16, -1},
    };
    // Read together, the cases give the rule: an image with 16 colours and the wanted width is
    // taken, otherwise the last image; a bad reserved word or type, a zero count, a short
    // directory or an image reaching past the end gives none. Wanting 32 from the program's
    // directory still gives its last image, as none of its images has 16 colours.
    for (const auto& c : cases) {
        EXPECT_EQ(chosenIndex(c.file, c.wanted), c.expected) << c.what;
    }
}

TEST(TrayImage, TheSizeComesFromTheImagesOwnHeader) {
    // The first image's directory entry says 16 but its header says 20, and it is the one chosen
    // for 16, so the reported size can only come from the header.
    const Bytes file = icoFile({{16, 16, 4, 20}, {32, 0, 32, 32}});
    const auto image = toolkit::trayImage(file, 16);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 20) << "the header's width, not the directory's";
    EXPECT_EQ(image->height, 20) << "half the header's height field";
    EXPECT_EQ(image->bitCount, 4);
}

TEST(TrayImage, TheProgramIconGivesItsLast16By16Image) {
    const auto icon = layouts::programIcon();
    const auto image = toolkit::trayImage(icon, 16);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 16);
    EXPECT_EQ(image->bitCount, 32);
    EXPECT_EQ(image->data.data() + image->data.size(), icon.data() + icon.size()) << "the last image ends the file";
}

// --- The tray menu's items ---------------------------------------------------------

TEST(PopupEntries, TheTrayMenuItemsWithTheirIdentifiers) {
    const auto& menu = layouts::mainWindow().menu;
    // checks holds one flag per menu item, indexed like the menu; only index 3 is set.
    std::vector<bool> checks(menu.size(), false);
    checks[3] = true; // 开机自动运行
    // Children of item 0 get commandId 20000 plus their index in the whole menu, so items 1, 3 and
    // 5 get 20001, 20003 and 20005, while items 2 and 4 become separators with no identifier.
    EXPECT_THAT(toolkit::popupEntries(menu, 0, checks),
                ElementsAre(PopupEntry{.caption = gbk::显示隐藏窗口, .commandId = 20001}, PopupEntry{.separator = true},
                            PopupEntry{.caption = gbk::开机自动运行, .commandId = 20003, .checked = true},
                            PopupEntry{.separator = true}, PopupEntry{.caption = gbk::退出, .commandId = 20005}));
}

TEST(PopupEntries, SeparatorsGreyedHiddenAndOnlyTheChildrenOfThatMenu) {
    using toolkit::MenuItemLayout;
    const std::array<MenuItemLayout, 8> menu{
        MenuItemLayout{.caption = "File", .level = 0},
        MenuItemLayout{.caption = "Open", .level = 1},
        MenuItemLayout{.caption = "Tray", .level = 0, .visible = false},
        MenuItemLayout{.caption = "Shown", .level = 1},
        MenuItemLayout{.caption = "Hidden", .level = 1, .visible = false},
        MenuItemLayout{.caption = "-", .level = 1, .visible = false},
        MenuItemLayout{.caption = "Greyed", .level = 1, .enabled = false, .checked = true},
        MenuItemLayout{.caption = "Next", .level = 0},
    };
    const std::vector<bool> checks{false, false, false, false, false, false, true, false};
    // Parent 2 is hidden yet its children are listed: Hidden is left out, the hidden "-" is still
    // a separator, and Greyed at index 6 is disabled, so greyed, and checked, its flag in
    // checks[6] being true.
    EXPECT_THAT(toolkit::popupEntries(menu, 2, checks),
                ElementsAre(PopupEntry{.caption = "Shown", .commandId = 20003}, PopupEntry{.separator = true},
                            PopupEntry{.caption = "Greyed", .commandId = 20006, .checked = true, .greyed = true}));
    // An empty checks vector is accepted and leaves Open unchecked; the listing stops at the next
    // level-0 item.
    EXPECT_THAT(toolkit::popupEntries(menu, 0, {}), ElementsAre(PopupEntry{.caption = "Open", .commandId = 20001}));
    // The last item has no children, so nothing is listed.
    EXPECT_TRUE(toolkit::popupEntries(menu, 7, checks).empty());
}

// --- Add, modify, delete ------------------------------------------------------------

// The notification area as a list of requests; the shell refuses what the test says.
class ShellDouble : public toolkit::NotifyArea {
public:
    // Each shell request in order, with " refused" appended to those turned down.
    std::vector<std::string> requests;
    bool refuseAdd = false;
    bool iconThere = false; // a modify succeeds only for an icon that is there
    // Handles are handed out from 1 upward, so 0 can stand for no icon.
    toolkit::IconHandle nextIcon = 1;
    std::vector<toolkit::IconHandle> live;
    int size = 16; // the notification area's icon size now
    std::vector<std::string> made;

    toolkit::IconHandle makeIcon(toolkit::Bytes file) override {
        // Only files beginning with 'I' make an icon; anything else returns 0, a failed make.
        if (file.empty() || file[0] != 'I') {
            return 0;
        }
        // made records each handle with the size in force when it was made.
        made.push_back(std::to_string(nextIcon) + " at " + std::to_string(size));
        live.push_back(nextIcon);
        return nextIcon++;
    }
    int iconSize() const override { return size; }
    void destroyIcon(toolkit::IconHandle icon) override {
        requests.push_back("destroy " + std::to_string(icon));
        std::erase(live, icon);
    }
    bool add(toolkit::IconHandle icon, std::string_view tip) override {
        // An add is refused when told to, or when an icon is already there.
        const bool taken = !refuseAdd && !iconThere;
        requests.push_back("add " + std::to_string(icon) + " " + std::string{tip} + (taken ? "" : " refused"));
        iconThere = iconThere || taken;
        return taken;
    }
    bool modify(toolkit::IconHandle icon, std::string_view tip) override {
        requests.push_back("modify " + std::to_string(icon) + " " + std::string{tip} + (iconThere ? "" : " refused"));
        return iconThere;
    }
    bool remove() override {
        requests.push_back(iconThere ? "delete" : "delete refused");
        // Reports whether an icon was there and clears the flag in one step.
        return std::exchange(iconThere, false);
    }
    void setRetryTimer(bool running) override { requests.push_back(running ? "timer on" : "timer off"); }
};

// The double's files: a usable one and one no icon can be made from.
toolkit::IcoFile usableFile() { return {'I'}; }
toolkit::IcoFile unusableFile() { return {'x'}; }
// Plain functions returning fresh bytes on each call serve as IcoSource values, so the tray can
// ask for the file again whenever it makes an icon.
constexpr toolkit::IcoSource kIcon = usableFile;
constexpr toolkit::IcoSource kGarbage = unusableFile;

class TrayIconRequests : public testing::Test {
protected:
    ShellDouble shell;
    // icon holds a reference to shell, which is declared first, so it is built before icon and
    // destroyed after it.
    toolkit::TrayIcon icon{shell};
};

TEST_F(TrayIconRequests, AddThenModifyThenDeleteEachDestroyingThePreviousHandle) {
    // The second set makes handle 2 and modifies the shown icon before destroying 1, so the shell
    // is never left on a destroyed handle; an empty source then deletes the icon and destroys 2,
    // and a second removal sends nothing.
    icon.set(kIcon, "Tavmoor");
    icon.set(kIcon, "Tavmoor");
    icon.set({}, "");
    icon.set({}, "");
    EXPECT_THAT(shell.requests, ElementsAre("add 1 Tavmoor", "modify 2 Tavmoor", "destroy 1", "delete", "destroy 2"));
    EXPECT_EQ(icon.current(), 0u);
    EXPECT_TRUE(shell.live.empty());
}

TEST_F(TrayIconRequests, UnusableBytesAddNothingAndRemoveAnIconShown) {
    // No icon can be made from these bytes, so nothing at all is sent; once an icon is shown,
    // unusable bytes remove it as an empty source does.
    icon.set(kGarbage, "Tavmoor");
    EXPECT_TRUE(shell.requests.empty());
    icon.set(kIcon, "Tavmoor");
    icon.set(kGarbage, "Tavmoor");
    EXPECT_THAT(shell.requests, ElementsAre("add 1 Tavmoor", "delete", "destroy 1"));
}

TEST_F(TrayIconRequests, TheShellGetsTheTooltipCut) {
    // 70 bytes reach the shell cut to 62, the same cut trayTooltip makes.
    icon.set(kIcon, std::string(70, 't'));
    EXPECT_THAT(shell.requests, ElementsAre("add 1 " + std::string(62, 't')));
}

TEST_F(TrayIconRequests, ARefusedAddIsTriedAgainUntilTheShellTakesIt) {
    shell.refuseAdd = true;
    // The handle is kept although the add failed, and the retry timer starts so that retry() can
    // add it later.
    icon.set(kIcon, "Tavmoor");
    EXPECT_EQ(icon.current(), 1u) << "the handle is recorded although the shell refused it";
    EXPECT_TRUE(icon.retrying());
    icon.retry();
    shell.refuseAdd = false;
    icon.retry();
    icon.retry(); // a late tick of the timer changes nothing
    EXPECT_THAT(shell.requests, ElementsAre("add 1 Tavmoor refused", "timer on", "add 1 Tavmoor refused",
                                            "add 1 Tavmoor", "timer off"));
    EXPECT_FALSE(icon.retrying());
}

TEST_F(TrayIconRequests, RetriesStopAfterAboutAMinute) {
    shell.refuseAdd = true;
    icon.set(kIcon, "Tavmoor");
    int adds = 0;
    // 30 ticks outlast the retry budget; the extra ticks add nothing once the timer is off.
    for (int tick = 0; tick < 30; ++tick) {
        icon.retry();
    }
    for (const auto& request : shell.requests) {
        adds += request.rfind("add", 0) == 0 ? 1 : 0;
    }
    // One add from set plus kRetries retries; the limits below keep the total wait at 55 seconds
    // or more, in steps of at most 10.
    EXPECT_EQ(adds, 1 + toolkit::TrayIcon::kRetries);
    EXPECT_EQ(shell.requests.back(), "timer off");
    EXPECT_GE(toolkit::TrayIcon::kRetries * toolkit::TrayIcon::kRetryMilliseconds, 55000);
    EXPECT_LE(toolkit::TrayIcon::kRetryMilliseconds, 10000);
}

TEST_F(TrayIconRequests, AModifyOfAnAbsentIconAddsIt) {
    shell.refuseAdd = true;
    icon.set(kIcon, "Tavmoor");
    shell.refuseAdd = false;
    shell.requests.clear();

    // The new handle's modify is refused, no icon being there, so it is added instead; that
    // success stops the retries before handle 1 is destroyed.
    icon.set(kIcon, "Tavmoor");

    EXPECT_THAT(shell.requests, ElementsAre("modify 2 Tavmoor refused", "add 2 Tavmoor", "timer off", "destroy 1"));
    EXPECT_FALSE(icon.retrying());
}

TEST_F(TrayIconRequests, RemovingStopsTheRetries) {
    shell.refuseAdd = true;
    icon.set(kIcon, "Tavmoor");
    shell.requests.clear();
    // The retries stop first, then the delete is tried although the shell never took the icon, and
    // the handle is destroyed either way.
    icon.set({}, "");
    EXPECT_THAT(shell.requests, ElementsAre("timer off", "delete refused", "destroy 1"));
    EXPECT_FALSE(icon.retrying());
}

TEST_F(TrayIconRequests, TaskbarCreatedAddsTheCurrentIconAgain) {
    icon.set(kIcon, "Tavmoor");
    shell.iconThere = false; // the taskbar went away with every icon
    shell.requests.clear();

    // At the same size the current handle is added again as it is; no new icon is made.
    icon.taskbarCreated();

    EXPECT_THAT(shell.requests, ElementsAre("add 1 Tavmoor"));
    EXPECT_FALSE(icon.retrying());
}

TEST_F(TrayIconRequests, TaskbarCreatedWithTheIconStillThereOrNoIcon) {
    icon.taskbarCreated();
    EXPECT_TRUE(shell.requests.empty()) << "no icon, nothing to add";

    icon.set(kIcon, "Tavmoor");
    shell.requests.clear();
    icon.taskbarCreated();
    // An add refused because the icon is still there falls back to a modify, which succeeds, so no
    // retries start.
    EXPECT_THAT(shell.requests, ElementsAre("add 1 Tavmoor refused", "modify 1 Tavmoor"));
    EXPECT_FALSE(icon.retrying());
}

TEST_F(TrayIconRequests, TaskbarCreatedThatRefusesTheAddStartsTheRetries) {
    icon.set(kIcon, "Tavmoor");
    shell.iconThere = false;
    shell.refuseAdd = true;
    shell.requests.clear();

    icon.taskbarCreated();

    // Only when both the add and the modify are refused does the timer start.
    EXPECT_THAT(shell.requests, ElementsAre("add 1 Tavmoor refused", "modify 1 Tavmoor refused", "timer on"));
    EXPECT_TRUE(icon.retrying());
}

// The taskbar may come back on another monitor, or at another scale (it went
// away with a change of the display): the icon added again is made at the
// notification area's size then, not at the size it had.
TEST_F(TrayIconRequests, TaskbarCreatedAtAnotherSizeAddsTheIconMadeAtThatSize) {
    icon.set(kIcon, "Tavmoor");
    shell.iconThere = false;
    shell.requests.clear();

    shell.size = 24; // the taskbar is back at 150 %
    // A different size makes a new icon from the source at 24 before adding it, and the old handle
    // is destroyed after the add.
    icon.taskbarCreated();

    EXPECT_THAT(shell.made, ElementsAre("1 at 16", "2 at 24"));
    EXPECT_THAT(shell.requests, ElementsAre("add 2 Tavmoor", "destroy 1"));
    EXPECT_EQ(icon.current(), 2u);
    EXPECT_THAT(shell.live, ElementsAre(2u));

    // Back at 16 with a shell that refuses the add: the retries add the new one.
    shell.iconThere = false;
    shell.refuseAdd = true;
    shell.size = 16;
    shell.requests.clear();
    icon.taskbarCreated();
    shell.refuseAdd = false;
    icon.retry();
    EXPECT_THAT(shell.made, ElementsAre("1 at 16", "2 at 24", "3 at 16"));
    // The new handle 3 replaces 2 at once although the shell refused it, and the retry then adds
    // 3.
    EXPECT_THAT(shell.requests, ElementsAre("add 3 Tavmoor refused", "modify 3 Tavmoor refused", "timer on",
                                            "destroy 2", "add 3 Tavmoor", "timer off"));
    EXPECT_THAT(shell.live, ElementsAre(3u));
}

TEST_F(TrayIconRequests, ANewIconSizeRemakesTheIconFromItsBytesAndChangesItInPlace) {
    icon.set(kIcon, "Tavmoor");
    shell.requests.clear();
    // Nothing is made or sent while the size equals the one the icon was made at.
    icon.sizeMayHaveChanged();
    EXPECT_TRUE(shell.requests.empty()) << "the same size: nothing to do";

    shell.size = 24; // 150 %
    // The repeat at 24 does nothing, so the size remembered is that of the last icon made.
    icon.sizeMayHaveChanged();
    icon.sizeMayHaveChanged();
    shell.size = 16;
    icon.sizeMayHaveChanged();

    // Changes in place use modify, never delete and add, each followed by destroying the handle it
    // replaced.
    EXPECT_THAT(shell.requests, ElementsAre("modify 2 Tavmoor", "destroy 1", "modify 3 Tavmoor", "destroy 2"));
    EXPECT_THAT(shell.made, ElementsAre("1 at 16", "2 at 24", "3 at 16"));
    EXPECT_EQ(icon.current(), 3u);
    EXPECT_THAT(shell.live, ElementsAre(3u));
}

TEST_F(TrayIconRequests, ANewIconSizeBringsBackNoIconThatWasRemoved) {
    icon.set(kIcon, "Tavmoor");
    icon.set({}, "");
    shell.requests.clear();
    shell.size = 32;
    // After the removal there is no current icon, so a size change makes and sends nothing.
    icon.sizeMayHaveChanged();
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_THAT(shell.made, ElementsAre("1 at 16"));
    EXPECT_EQ(icon.current(), 0u);
}

// How many copies of its file the counted source has given.
int copiesGiven = 0;
toolkit::IcoFile countedFile() {
    ++copiesGiven;
    return {'I'};
}

// No copy of the file is kept between two icons: each one made, at the
// start, at a new size or for a taskbar back at another size, is made from a
// copy the source gives then.
TEST_F(TrayIconRequests, EveryIconMadeComesFromAFreshCopyOfTheFile) {
    // Reset because the counter outlives each test.
    copiesGiven = 0;
    icon.set(countedFile, "Tavmoor");
    EXPECT_EQ(copiesGiven, 1) << "the first icon";

    shell.size = 24;
    icon.sizeMayHaveChanged();
    EXPECT_EQ(copiesGiven, 2) << "made again at a new size";

    shell.iconThere = false;
    shell.size = 16;
    icon.taskbarCreated();
    EXPECT_EQ(copiesGiven, 3) << "made again for a taskbar back at another size";

    shell.iconThere = false;
    icon.taskbarCreated();
    // The size matches the icon held: taskbarCreated adds the existing handle again and
    // sizeMayHaveChanged does nothing, so the source is not called.
    icon.sizeMayHaveChanged();
    EXPECT_EQ(copiesGiven, 3) << "the same size: no icon made, no copy asked for";
    EXPECT_THAT(shell.made, ElementsAre("1 at 16", "2 at 24", "3 at 16"));
}

TEST(TrayIconLifetime, TheHandleHeldIsDestroyedWithTheIcon) {
    // shell outlives the inner scope, so its live list can be checked after icon is destroyed.
    ShellDouble shell;
    {
        toolkit::TrayIcon icon{shell};
        icon.set(kIcon, "Tavmoor");
        icon.set(kIcon, "Tavmoor");
    }
    // Handle 1 was destroyed by the second set, and 2 by the end of icon's lifetime.
    EXPECT_TRUE(shell.live.empty());
}

} // namespace
} // namespace tavmoor
