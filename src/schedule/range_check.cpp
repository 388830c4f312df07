// The range check made when the hour or the minute field loses the focus.
#include "schedule/range_check.h"

#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "schedule/field_value.h"

#include <string_view>

namespace tavmoor::schedule {

using layouts::MainWindow;

namespace {

// The field's first characters are selected after the message, which selects
// the whole of any entry of up to three characters.
constexpr int kSelectedAfterError = 3;

void check(toolkit::Toolkit& ui, std::string_view field, double bound) {
    const auto& window = layouts::mainWindow();
    if (fieldValue(ui.text(window, field), bound).accepted) {
        return;
    }
    // No title: the toolkit's default caption, no owner, task-modal.
    ui.messageBox(toolkit::Text{gbk::时间设置错误}, toolkit::BoxFlags::iconError | toolkit::BoxFlags::ok);
    ui.setFocus(window, field);
    ui.setSelectedLength(window, field, kSelectedAfterError);
}

} // namespace

void checkHour(toolkit::Toolkit& ui) { check(ui, MainWindow::hourField, kHourBound); }

void checkMinute(toolkit::Toolkit& ui) { check(ui, MainWindow::minuteField, kMinuteBound); }

} // namespace tavmoor::schedule
