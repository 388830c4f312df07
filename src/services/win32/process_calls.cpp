// The executable's folder and name, as GBK texts.
#include "services/win32/win32_services.h"

#include "base/win32/gbk_text.h"
#include "base/win32/module_path.h"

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

std::optional<std::string> Win32Services::executableFolder() { return exactGbk(base::asDirectory(directory_)); }

std::optional<std::string> Win32Services::executableName() { return exactGbk(executableName_); }

} // namespace tavmoor::services
