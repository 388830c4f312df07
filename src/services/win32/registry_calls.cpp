// The registry primitives of Win32Services, through the wide functions.
#include "services/win32/win32_services.h"

#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"
#include "base/win32/unique.h"

#include <windows.h>

#include <utility>

namespace tavmoor::services {
namespace {

static_assert(kKeyRead == static_cast<std::uint32_t>(KEY_READ));
static_assert(kKeyWrite == static_cast<std::uint32_t>(KEY_WRITE));

HKEY rootKey(RegistryRoot root) { return root == RegistryRoot::localMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

HKEY asKey(RegistryKey key) { return reinterpret_cast<HKEY>(key); }
// The key leaves the owner only once it is open: the caller closes it with
// closeRegistryKey.
RegistryKey handedOut(base::UniqueRegistryKey key) { return reinterpret_cast<RegistryKey>(key.release()); }

std::wstring wide(std::string_view gbk) { return base::toWide(gbk); }

// A key or value that is not there is an answer, not a failure.
bool succeeded(LSTATUS status, std::string_view call) {
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        base::traceFailure(call, static_cast<unsigned long>(status), "registry");
    }
    return status == ERROR_SUCCESS;
}

} // namespace

RegistryKey Win32Services::openRegistryKey(RegistryRoot root, std::string_view path, std::uint32_t access) {
    base::UniqueRegistryKey key;
    const LSTATUS status = RegOpenKeyExW(rootKey(root), wide(path).c_str(), 0, access, key.put());
    return succeeded(status, "RegOpenKeyExW") ? handedOut(std::move(key)) : 0;
}

RegistryKey Win32Services::createRegistryKey(RegistryRoot root, std::string_view path) {
    base::UniqueRegistryKey key;
    const LSTATUS status = RegCreateKeyW(rootKey(root), wide(path).c_str(), key.put());
    return succeeded(status, "RegCreateKeyW") ? handedOut(std::move(key)) : 0;
}

bool Win32Services::registryValuePresent(RegistryKey key, std::string_view name) {
    // No data buffer: only the type and size are asked for.
    return RegQueryValueExW(asKey(key), wide(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool Win32Services::setRegistryText(RegistryKey key, std::string_view name, std::string_view text) {
    const std::wstring data = wide(text);
    // The length counts the terminating zero, which c_str() supplies.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return succeeded(RegSetValueExW(asKey(key), wide(name).c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.c_str()), bytes),
                     "RegSetValueExW");
}

bool Win32Services::removeRegistryValue(RegistryKey key, std::string_view name) {
    return succeeded(RegDeleteValueW(asKey(key), wide(name).c_str()), "RegDeleteValueW");
}

bool Win32Services::removeRegistryKey(RegistryRoot root, std::string_view path) {
    return succeeded(RegDeleteKeyW(rootKey(root), wide(path).c_str()), "RegDeleteKeyW");
}

void Win32Services::closeRegistryKey(RegistryKey key) { RegCloseKey(asKey(key)); }

} // namespace tavmoor::services
