#include "shell/win32/application.h"

#include "layouts/layouts.h"
#include "shell/program.h"

namespace tavmoor::shell {

// The toolkit comes first: it records the executable's directory, which the
// services build every file path from, and its file name.
Application::Application(HINSTANCE instance)
    : ui_(instance), services_(ui_.executablePath().directory, ui_.executablePath().fileName) {
    bindProgram(ui_, services_, state_);
}

bool Application::start() { return ui_.loadWindow(layouts::mainWindow(), nullptr, false); }

} // namespace tavmoor::shell
