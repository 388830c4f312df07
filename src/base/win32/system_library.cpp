/*
 * Loads DLLs from the system folder alone and looks up their functions, leaving one trace line per
 * failure; the trace takes the DLL's name converted to GBK.
 */
#include "base/win32/system_library.h"

#include "base/win32/debug_trace.h"
#include "base/win32/gbk_text.h"

namespace tavmoor::base {

HMODULE loadSystemLibrary(const wchar_t* name) {
    const HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) {
        traceLastError("LoadLibraryExW", toGbk(name));
    }
    return library;
}

FARPROC libraryAddress(HMODULE library, const char* name) {
    // A failed load can go straight into the lookup: it answers null and traces only once, for the
    // load.
    if (library == nullptr) {
        return nullptr;
    }
    const FARPROC address = GetProcAddress(library, name);
    if (address == nullptr) {
        traceLastError("GetProcAddress", name);
    }
    return address;
}

} // namespace tavmoor::base
