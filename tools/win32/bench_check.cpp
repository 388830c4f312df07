// The things a manifest changes for a program of this kind: which comctl32
// it loads (the side-by-side 6.0 one, only when the manifest asks for it),
// which module draws its STATIC label (common controls 6.0 take the standard
// controls over from user32) and the DPI awareness its threads start with.
// The functions are looked up at run time, so the program measured imports
// exactly what it did before.
#include "bench_check.h"

#include <windows.h>

#include <shlwapi.h>

#include <cstdio>

namespace {

using GetVersionProc = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
using GetContextProc = DPI_AWARENESS_CONTEXT(WINAPI*)();
using ContextsEqualProc = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);

template <typename Function>
Function lookUp(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Module paths are printed as UTF-8: the caller reads them on Linux.
struct Utf8Path {
    char text[3 * MAX_PATH] = "";
};

Utf8Path pathOf(HMODULE module) {
    wchar_t path[MAX_PATH] = L"";
    Utf8Path utf8;
    GetModuleFileNameW(module, path, MAX_PATH);
    WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8.text, sizeof utf8.text, nullptr, nullptr);
    return utf8;
}

bool printComctl32() {
    const HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
    if (comctl32 == nullptr) {
        std::printf("comctl32: not loaded (error %lu)\n", GetLastError());
        return false;
    }
    const Utf8Path path = pathOf(comctl32);
    const auto getVersion = lookUp<GetVersionProc>(comctl32, "DllGetVersion");
    DLLVERSIONINFO version{};
    version.cbSize = sizeof version;
    const bool known = getVersion != nullptr && SUCCEEDED(getVersion(&version));
    if (known) {
        std::printf("comctl32: %lu.%lu (%s)\n", version.dwMajorVersion, version.dwMinorVersion, path.text);
    } else {
        std::printf("comctl32: version unknown (%s)\n", path.text);
    }
    FreeLibrary(comctl32);
    return known;
}

// A STATIC window made as the program makes its label; the module that holds
// its window procedure is the one that draws the label.
bool printStaticControl() {
    const HWND label = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (label == nullptr) {
        std::printf("STATIC control: not created (error %lu)\n", GetLastError());
        return false;
    }
    const auto procedure = reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(label, GWLP_WNDPROC));
    HMODULE module = nullptr;
    const bool found = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                          procedure, &module);
    if (found) {
        std::printf("STATIC control: %s\n", pathOf(module).text);
    } else {
        std::printf("STATIC control: procedure %p in no module\n", static_cast<const void*>(procedure));
    }
    DestroyWindow(label);
    return found;
}

bool printDpiAwareness() {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto getContext = lookUp<GetContextProc>(user32, "GetThreadDpiAwarenessContext");
    const auto equal = lookUp<ContextsEqualProc>(user32, "AreDpiAwarenessContextsEqual");
    if (getContext == nullptr || equal == nullptr) {
        std::printf("DPI awareness: unknown (no GetThreadDpiAwarenessContext)\n");
        return false;
    }
    struct Named {
        DPI_AWARENESS_CONTEXT context;
        const char* name;
    };
    const Named contexts[] = {
        {DPI_AWARENESS_CONTEXT_UNAWARE, "unaware"},
        {DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, "system aware"},
        {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, "per-monitor aware"},
        {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, "per-monitor aware v2"},
        {DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED, "unaware, GDI scaled"},
    };
    const DPI_AWARENESS_CONTEXT current = getContext();
    for (const Named& candidate : contexts) {
        if (equal(current, candidate.context)) {
            std::printf("DPI awareness: %s\n", candidate.name);
            return true;
        }
    }
    std::printf("DPI awareness: none of the known contexts\n");
    return false;
}

} // namespace

int printRuntimeCheck() {
    const bool comctl32 = printComctl32();
    const bool label = printStaticControl();
    const bool dpi = printDpiAwareness();
    std::fflush(stdout);
    return comctl32 && label && dpi ? 0 : 1;
}
