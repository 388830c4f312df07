// The shutdown time fields: loaded from and saved to 1.txt and 2.txt, both or
// neither, and checked for their range as the user leaves them.
#include "schedule/settings_files.h"
#include "schedule/time_settings.h"

#include "fakes/fake_services.h"
#include "fakes/fake_toolkit.h"
#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavmoor::schedule {

using layouts::MainWindow;

namespace {

using fakes::call;
using testing::ElementsAre;
using testing::IsEmpty;

class TimeSettings : public testing::Test {
protected:
    // The window is only marked loaded, not loaded, so only the handlers bound by bindTimeSettings
    // run and no start-up calls reach toolkit.calls.
    TimeSettings() {
        toolkit.markLoaded(window);
        bindTimeSettings(toolkit, services);
    }

    std::string field(std::string_view name) { return toolkit.text(window, name); }
    // Writes the text straight into the window state, as typing would, without a setText call
    // being recorded in toolkit.calls.
    void type(std::string_view name, const std::string& text) { toolkit.state(window).texts[std::string{name}] = text; }

    const toolkit::WindowLayout& window = layouts::mainWindow();
    fakes::FakeToolkit toolkit;
    fakes::FakeServices services;
};

// Loading.

struct LoadCase {
    std::string stored;
    std::string shown;
};

// The same bytes go into both files on each pass, so both fields are checked against one
// expectation; spaces, CR LF and double-byte text come through untouched, and the text stops at
// the first zero byte.
TEST_F(TimeSettings, LoadShowsTheStoredBytesUpToAZeroByte) {
    // clang-format off
    const std::vector<LoadCase> cases{
        {"07", "07"},
        {"12\r\n", "12\r\n"},
        {" 7 ", " 7 "},
        {"\xA3\xB2\xA3\xB4", "\xA3\xB2\xA3\xB4"},   // full-width ２４, as stored
        {std::string{"12\0" "34", 5}, "12"},
        {std::string{"\0" "12", 3}, ""},
        {"", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The explicit lengths in the cases keep the embedded zero byte and what follows it, so
        // "12\0" "34" is five bytes stored and "12" shown, and a leading zero byte shows nothing.
        services.files["1.txt"] = c.stored;
        services.files["2.txt"] = c.stored;
        loadShutdownTime(toolkit, services);
        EXPECT_EQ(field(MainWindow::hourField), c.shown);
        EXPECT_EQ(field(MainWindow::minuteField), c.shown);
    }
}

TEST_F(TimeSettings, LoadFillsTheHourFromOneAndTheMinuteFromTwo) {
    services.files["1.txt"] = "22";
    services.files["2.txt"] = "30";
    loadShutdownTime(toolkit, services);
    // Exactly two calls, the hour field first, with nothing else such as a clear or a focus
    // change.
    EXPECT_THAT(toolkit.calls, ElementsAre(call({"setText", MainWindow::hourField, "22"}),
                                           call({"setText", MainWindow::minuteField, "30"})));
}

TEST_F(TimeSettings, MissingFilesGiveEmptyFields) {
    type(MainWindow::hourField, "9");
    type(MainWindow::minuteField, "9");
    // Neither file exists, so the 9s typed before are replaced by empty text rather than kept.
    loadShutdownTime(toolkit, services);
    EXPECT_EQ(field(MainWindow::hourField), "");
    EXPECT_EQ(field(MainWindow::minuteField), "");
}

// Saving.

TEST_F(TimeSettings, SaveStoresTheExactBytesOfBothFields) {
    // No trimming or conversion: the minute's full-width bytes, space and CR LF are written
    // exactly as typed.
    type(MainWindow::hourField, "07");
    type(MainWindow::minuteField, "\xA3\xB5 \r\n");
    toolkit.raiseClicked(window, MainWindow::saveButton);
    EXPECT_EQ(services.files["1.txt"], "07");
    EXPECT_EQ(services.files["2.txt"], "\xA3\xB5 \r\n");
}

TEST_F(TimeSettings, AnEmptyFieldIsSavedAsAnEmptyFileAndLoadsBackEmpty) {
    services.files["1.txt"] = "22";
    type(MainWindow::hourField, "");
    type(MainWindow::minuteField, "30");
    toolkit.raiseClicked(window, MainWindow::saveButton);
    // The empty hour still writes 1.txt, replacing 22 with an empty file rather than deleting it.
    ASSERT_TRUE(services.files.contains("1.txt"));
    EXPECT_EQ(services.files["1.txt"], "");

    type(MainWindow::hourField, "x");
    // Reloading overwrites the x typed into the hour with the empty file's contents.
    loadShutdownTime(toolkit, services);
    EXPECT_EQ(field(MainWindow::hourField), "");
    EXPECT_EQ(field(MainWindow::minuteField), "30");
}

TEST_F(TimeSettings, AFailedSaveIsSilentAndKeepsFieldsAndFiles) {
    services.files["1.txt"] = "22";
    services.files["2.txt"] = "30";
    services.failWrites = true;
    type(MainWindow::hourField, "23");
    type(MainWindow::minuteField, "45");
    toolkit.raiseClicked(window, MainWindow::saveButton);
    // With every write failing there is no message box, and both typed fields and both old files
    // are left as they were.
    EXPECT_THAT(toolkit.messageBoxes, IsEmpty());
    EXPECT_EQ(field(MainWindow::hourField), "23");
    EXPECT_EQ(field(MainWindow::minuteField), "45");
    EXPECT_EQ(services.files["1.txt"], "22");
    EXPECT_EQ(services.files["2.txt"], "30");
}

// A save is both files or neither: a pair half saved would set a time
// nobody typed, the new hour with the old minute.
TEST_F(TimeSettings, ASaveRefusedHalfWayLeavesTheOldPair) {
    struct Case {
        const char* refused;
        bool hourFileThere;
    };
    // Three ways a save can stop halfway: the hour write refused, the minute write refused with an
    // hour file present, and the minute write refused with no hour file before.
    const std::vector<Case> cases{{"1.txt", true}, {"2.txt", true}, {"2.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string{c.refused} + (c.hourFileThere ? "" : ", no 1.txt before"));
        // Files are cleared per case so one case's leftovers cannot satisfy the next;
        // toolkit.messageBoxes is not cleared, so its empty check covers every case so far.
        services.files.clear();
        if (c.hourFileThere) {
            services.files["1.txt"] = "22";
        }
        services.files["2.txt"] = "30";
        services.refusedWrites = {c.refused};
        type(MainWindow::hourField, "07");
        type(MainWindow::minuteField, "45");
        toolkit.raiseClicked(window, MainWindow::saveButton);
        EXPECT_THAT(toolkit.messageBoxes, IsEmpty());
        EXPECT_EQ(field(MainWindow::hourField), "07");
        EXPECT_EQ(field(MainWindow::minuteField), "45");
        // A missing file may come back empty: both read as an empty field.
        EXPECT_EQ(services.readFileBeside("1.txt").bytes, c.hourFileThere ? "22" : "");
        EXPECT_EQ(services.files["2.txt"], "30");
        std::vector<std::string> names;
        for (const auto& [name, bytes] : services.files) {
            names.push_back(name);
        }
        // Any other name, such as a temporary file left by the save, would fail this.
        EXPECT_THAT(names, testing::IsSubsetOf({"1.txt", "2.txt"})) << "no other file is left";
    }
}

// The range check.

struct CheckCase {
    std::string_view field;
    std::string text;
};

// The calls a rejected entry gives, in order: the lost-focus event, an error message box with
// flags 0x10 (the Windows error-icon style), focus back to the field, then a selection length of
// 3.
std::vector<std::string> rejection(std::string_view field) {
    return {call({"event lostFocus", field}), call({"messageBox", gbk::时间设置错误, "flags=0x10"}),
            call({"setFocus", field}), call({"setSelectedLength", field, "3"})};
}

// Hour values of 24 and above are rejected whatever their notation, including 24.0 and 1e2 (100);
// 23.9999999 is rejected while 23.9999998 in the next test passes, so the hour is not truncated to
// a whole number before the check. 59 suits a minute but not an hour, and 1e999 overflows yet is
// still rejected.
TEST_F(TimeSettings, LeavingAFieldOutOfRangeShowsTheErrorThenSelectsTheEntry) {
    // clang-format off
    const std::vector<CheckCase> cases{
        {MainWindow::hourField, "24"},         {MainWindow::hourField, "24.0"}, {MainWindow::hourField, "1e2"},
        {MainWindow::hourField, "\xA3\xB2\xA3\xB4"}, {MainWindow::hourField, "23.9999999"}, {MainWindow::hourField, "59"},
        {MainWindow::minuteField, "60"},         {MainWindow::minuteField, "1e999"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        toolkit.calls.clear();
        type(c.field, c.text);
        toolkit.raiseLostFocus(window, c.field);
        EXPECT_EQ(toolkit.calls, rejection(c.field));
        // The error box is shown without a title.
        EXPECT_EQ(toolkit.messageBoxes.back().title, std::nullopt);
        // The rejected text is kept in the field, neither cleared nor corrected.
        EXPECT_EQ(field(c.field), c.text);
        EXPECT_EQ(toolkit.state(window).focus, c.field);
    }
}

// Text that is not a number, empty text and a negative hour raise no error; 0x1A passes, so it is
// not read as hexadecimal 26, which as an hour would be rejected like 24.
TEST_F(TimeSettings, LeavingAFieldInRangeDoesNothing) {
    // clang-format off
    const std::vector<CheckCase> cases{
        {MainWindow::hourField, "23.9999998"}, {MainWindow::hourField, "23.5"}, {MainWindow::hourField, "-3"},
        {MainWindow::hourField, "abc"},        {MainWindow::hourField, ""},     {MainWindow::hourField, "0x1A"},
        {MainWindow::minuteField, "59"},         {MainWindow::minuteField, "23.9999999"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        toolkit.calls.clear();
        type(c.field, c.text);
        toolkit.raiseLostFocus(window, c.field);
        EXPECT_THAT(toolkit.calls, ElementsAre(call({"event lostFocus", c.field})));
    }
    EXPECT_THAT(toolkit.messageBoxes, IsEmpty());
}

TEST_F(TimeSettings, ARejectedValueCanStillBeSaved) {
    type(MainWindow::hourField, "24");
    type(MainWindow::minuteField, "75");
    toolkit.raiseLostFocus(window, MainWindow::hourField);
    toolkit.raiseLostFocus(window, MainWindow::minuteField);
    toolkit.raiseClicked(window, MainWindow::saveButton);
    // Each lost focus showed its own error, yet the save writes both out-of-range values
    // unchecked.
    EXPECT_EQ(toolkit.messageBoxes.size(), 2u);
    EXPECT_EQ(services.files["1.txt"], "24");
    EXPECT_EQ(services.files["2.txt"], "75");
}

} // namespace
} // namespace tavmoor::schedule
