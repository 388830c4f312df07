// Loading and saving the shutdown time's two files.
#include "schedule/settings_files.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/settings_journal.h"

#include <array>
#include <string>
#include <string_view>

namespace tavmoor::schedule {

using layouts::MainWindow;

namespace {

struct StoredField {
    std::string_view file;
    std::string_view field;
};

constexpr std::array kStoredFields{
    StoredField{kHourFile, MainWindow::hourField},
    StoredField{kMinuteFile, MainWindow::minuteField},
};

// A field shows the file's bytes as they are, up to the first zero byte: no
// code-page conversion and no trimming, so "07" stays "07" and a line end
// someone added by hand stays in the text.
toolkit::Text textOf(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

} // namespace

// A save a crash interrupted is finished or dropped first. The fields load
// as a pair: when either file cannot be read (other than not being there),
// or a save could not be settled, both stay empty, which arms nothing; half
// a pair would (an empty hour beside a stored 30 is 00:30). The files are
// left as they are, so nothing stored is lost.
void loadShutdownTime(toolkit::Toolkit& ui, services::Services& services) {
    const auto& window = layouts::mainWindow();
    const bool settled = settleInterruptedSaves(services);
    std::array<services::FileRead, kStoredFields.size()> reads;
    bool whole = settled;
    for (std::size_t i = 0; i < kStoredFields.size(); ++i) {
        reads[i] = services.readFileBeside(kStoredFields[i].file);
        whole = whole && reads[i].state != services::FileState::refused;
    }
    for (std::size_t i = 0; i < kStoredFields.size(); ++i) {
        ui.setText(window, kStoredFields[i].field, whole ? textOf(reads[i].bytes) : toolkit::Text{});
    }
}

// Both files or neither (settings_journal.h): a pair half saved would set a
// time nobody typed (the new hour with the old minute). A failed save is
// silent by design: the fields keep their texts.
void saveShutdownTime(toolkit::Toolkit& ui, services::Services& services) {
    const auto& window = layouts::mainWindow();
    saveBothOrNeither(services, ui.text(window, MainWindow::hourField), ui.text(window, MainWindow::minuteField));
}

} // namespace tavmoor::schedule
