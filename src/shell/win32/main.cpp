// Program entry: first, every DLL the process loads by name from now on comes
// from the system folder only, never from the executable's folder or the
// current directory. A second start of a running executable hands over to the
// running copy; otherwise the toolkit records where the executable is, the
// main window is loaded hidden, and the message loop runs until the last
// window is gone.
#include "base/win32/debug_trace.h"
#include "base/win32/module_path.h"
#include "shell/win32/application.h"
#include "shell/win32/single_instance.h"

#include <windows.h>

namespace {

// "主窗口无法创建，程序将退出。"
constexpr char kStartUpError[] =
    "\xd6\xf7\xb4\xb0\xbf\xda\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xa3\xac\xb3\xcc\xd0\xf2\xbd\xab\xcd\xcb\xb3\xf6\xa1\xa3";
constexpr int kStartUpFailed = -1;

void searchSystemFolderOnly() {
    if (!SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        tavmoor::base::traceLastError("SetDefaultDllDirectories", "start");
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    searchSystemFolderOnly();
    const std::wstring executable = tavmoor::shell::canonicalPath(tavmoor::base::modulePath());
    const tavmoor::shell::InstanceGuard guard(executable);
    if (!guard.held()) {
        tavmoor::shell::showRunningCopy(executable);
        return 0;
    }
    tavmoor::shell::Application application(instance);
    if (!application.start()) {
        application.ui().messageBox(kStartUpError, tavmoor::toolkit::BoxFlags::iconError);
        return kStartUpFailed;
    }
    return application.ui().run();
}
