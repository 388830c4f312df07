// Binds the shutdown time's handlers to the main window.
#include "schedule/time_settings.h"

#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"

namespace tavmoor::schedule {

void bindTimeSettings(toolkit::Toolkit& ui, system::Services& services) {
    const auto& window = layouts::mainWindow();
    ui.onClicked(window, gbk::按钮1, [&ui, &services] { saveShutdownTime(ui, services); });
    ui.onLostFocus(window, gbk::编辑框1, [&ui] { checkHour(ui); });
    ui.onLostFocus(window, gbk::编辑框2, [&ui] { checkMinute(ui); });
}

} // namespace tavmoor::schedule
