// The current directory and the executable's name, as GBK texts.
#include "services/win32/win32_services.h"

#include "base/win32/gbk_text.h"

#include <windows.h>

namespace tavmoor::services {
namespace {

// nullopt when some character has no GBK form: the conversion would put a
// stand-in there, and the text would name some other file.
std::optional<std::string> exactGbk(std::wstring_view wide) {
    std::string gbk = base::toGbk(wide);
    if (base::toWide(gbk) != wide) {
        return std::nullopt;
    }
    return gbk;
}

} // namespace

std::optional<std::string> Win32Services::currentDirectory() {
    // Asked for the size first; a directory that changes in between is read again.
    std::wstring directory;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD needed = GetCurrentDirectoryW(0, nullptr);
        if (needed == 0) {
            return std::string{};
        }
        directory.assign(needed, L'\0');
        const DWORD length = GetCurrentDirectoryW(needed, directory.data());
        if (length == 0) {
            return std::string{};
        }
        if (length < needed) {
            directory.resize(length);
            return exactGbk(directory);
        }
    }
    return std::string{};
}

std::optional<std::string> Win32Services::executableName() { return exactGbk(executableName_); }

} // namespace tavmoor::services
