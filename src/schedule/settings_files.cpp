// Loading and saving the shutdown time's two files.
#include "schedule/settings_files.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"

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
    StoredField{"1.txt", MainWindow::hourField},
    StoredField{"2.txt", MainWindow::minuteField},
};

// A field shows the file's bytes as they are, up to the first zero byte: no
// code-page conversion and no trimming, so "07" stays "07" and a line end
// someone added by hand stays in the text.
toolkit::Text textOf(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

} // namespace

void loadShutdownTime(toolkit::Toolkit& ui, services::Services& services) {
    const auto& window = layouts::mainWindow();
    for (const auto& stored : kStoredFields) {
        ui.setText(window, stored.field, textOf(services.readFileBeside(stored.file)));
    }
}

// Both files or neither: a pair half saved would set a time nobody typed (the
// new hour with the old minute). The hour's file is replaced first; when the
// minute's is refused, the hour's old bytes go back. A missing file comes
// back as an empty one, which reads the same. A failed save is silent by
// design: the fields keep their texts, and a replacement never leaves a
// damaged or temporary file behind.
void saveShutdownTime(toolkit::Toolkit& ui, services::Services& services) {
    const auto& window = layouts::mainWindow();
    const auto& [hour, minute] = kStoredFields;
    const std::string oldHour = services.readFileBeside(hour.file);
    if (!services.replaceFileBeside(hour.file, ui.text(window, hour.field))) {
        return;
    }
    if (!services.replaceFileBeside(minute.file, ui.text(window, minute.field))) {
        services.replaceFileBeside(hour.file, oldHour);
    }
}

} // namespace tavmoor::schedule
