#include "system/power_buttons.h"

#include "layouts/gbk_texts.h"
#include "layouts/layouts.h"
#include "system/power.h"

namespace tavmoor::system {

void bindPowerButtons(toolkit::Toolkit& ui, Services& services) {
    const auto& main = layouts::mainWindow();
    ui.onClicked(main, gbk::按钮2, [&services] { shutDownSystem(services, PowerKind::powerOff, true); });
    ui.onClicked(main, gbk::按钮3, [&services] { shutDownSystem(services, PowerKind::restart, true); });
}

} // namespace tavmoor::system
