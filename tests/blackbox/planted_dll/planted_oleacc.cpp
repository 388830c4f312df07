// A stand-in oleacc.dll, as someone might leave one beside Tavmoor.exe: it
// exports the functions the program could take from the real one, as stubs
// that fail, and whenever a process loads it, it leaves a mark in its own
// folder naming that process. Copied under another DLL's name (uxtheme.dll),
// it stands in for that one, exporting none of its functions, and its mark
// says which name it was loaded by.
#include <windows.h>

#include <string>

namespace {

std::wstring pathOf(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

// "planted-<name>-loaded-by-<process id>.txt" beside the file, <name> being
// the file's name without ".dll" (oleacc, uxtheme), holding the process's
// executable path (UTF-16).
void leaveMark(HMODULE self) {
    const std::wstring loader = pathOf(nullptr);
    const std::wstring path = pathOf(self);
    const std::size_t nameStart = path.find_last_of(L"\\/") + 1;
    const std::wstring name = path.substr(nameStart, path.find_last_of(L'.') - nameStart);
    const std::wstring mark = path.substr(0, nameStart) + L"planted-" + name + L"-loaded-by-" +
                              std::to_wstring(GetCurrentProcessId()) + L".txt";
    const HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, loader.data(), static_cast<DWORD>(loader.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
    }
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        leaveMark(self);
    }
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI CreateStdAccessibleObject(HWND, LONG, REFIID, void** object) {
    if (object != nullptr) {
        *object = nullptr;
    }
    return E_FAIL;
}
__declspec(dllexport) LRESULT WINAPI LresultFromObject(REFIID, WPARAM, void*) { return 0; }
__declspec(dllexport) HRESULT WINAPI ObjectFromLresult(LRESULT, REFIID, WPARAM, void** object) {
    if (object != nullptr) {
        *object = nullptr;
    }
    return E_FAIL;
}
__declspec(dllexport) HRESULT WINAPI AccessibleObjectFromWindow(HWND, DWORD, REFIID, void** object) {
    if (object != nullptr) {
        *object = nullptr;
    }
    return E_FAIL;
}
__declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID, REFIID, void** object) {
    if (object != nullptr) {
        *object = nullptr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

} // extern "C"
