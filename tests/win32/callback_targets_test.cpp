// Every function the program hands Windows to call back is in the image's
// Control Flow Guard table of call targets, where Windows checks a call into
// it (Wine checks none): the window procedures of its classes and of every
// subclassed control, as the windows report them, and every procedure passed
// to the system's registering calls (classes, subclasses, hooks, timers,
// window enumerations), caught on their way out through this image's import
// table; and the methods of the accessible object a label hands a screen
// reader.
#include "toolkit_fixture.h"

#include "layouts/layouts.h"
#include "layouts/roles.h"
#include "shell/win32/single_instance.h"

#include <oleacc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tavmoor::toolkit::win32 {
namespace {

const std::uint8_t* imageBytes() { return reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr)); }

const IMAGE_NT_HEADERS64& imageHeaders() {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(imageBytes());
    return *reinterpret_cast<const IMAGE_NT_HEADERS64*>(imageBytes() + dos->e_lfanew);
}

template <typename Number>
Number readAt(const std::uint8_t* at) {
    Number value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The RVAs of this image's table of call targets, read from its load
// configuration (64-bit layout: the table at 128, its count at 136, the guard
// flags at 144, whose top four bits give each entry's bytes after its RVA).
// Entries marked suppressed (bit 0 of those bytes) are left out: Windows
// refuses a call to them.
std::set<std::uint32_t> callTargets() {
    std::set<std::uint32_t> targets;
    const IMAGE_DATA_DIRECTORY& directory =
        imageHeaders().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    if (directory.VirtualAddress == 0) {
        ADD_FAILURE() << "the image has no load configuration";
        return targets;
    }
    const std::uint8_t* config = imageBytes() + directory.VirtualAddress;
    if (readAt<std::uint32_t>(config) < 148) {
        ADD_FAILURE() << "the load configuration is too small for the guard fields";
        return targets;
    }
    const auto* table = reinterpret_cast<const std::uint8_t*>(readAt<std::uint64_t>(config + 128));
    const auto count = readAt<std::uint64_t>(config + 136);
    const std::size_t stride = 4 + (readAt<std::uint32_t>(config + 144) >> 28);
    for (std::uint64_t i = 0; table != nullptr && i < count; ++i) {
        const std::uint8_t* entry = table + i * stride;
        if (stride == 4 || (entry[4] & 0x01) == 0) {
            targets.insert(readAt<std::uint32_t>(entry));
        }
    }
    if (targets.empty()) {
        ADD_FAILURE() << "the image's table of call targets is empty";
    }
    return targets;
}

// The RVA of an address inside this image, or none.
std::optional<std::uint32_t> insideImage(const void* address) {
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(imageBytes());
    if (address == nullptr || offset >= imageHeaders().OptionalHeader.SizeOfImage) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(offset);
}

// The procedures handed to the system while the catch is on, by the call
// that took each (several calls may take one procedure).
std::map<const void*, std::set<std::string>>& caught() {
    static std::map<const void*, std::set<std::string>> procedures;
    return procedures;
}

void note(const char* call, const void* procedure) {
    if (procedure != nullptr) {
        caught()[procedure].insert(call);
    }
}

// The system's functions behind the catch, each called on.
struct Originals {
    decltype(&RegisterClassExW) registerClassEx = nullptr;
    decltype(&RegisterClassW) registerClass = nullptr;
    decltype(&SetWindowLongPtrW) setWindowLongPtr = nullptr;
    decltype(&SetWindowsHookExW) setWindowsHookEx = nullptr;
    decltype(&SetTimer) setTimer = nullptr;
    decltype(&EnumWindows) enumWindows = nullptr;
    decltype(&EnumChildWindows) enumChildWindows = nullptr;
    decltype(&EnumThreadWindows) enumThreadWindows = nullptr;
};
Originals originals;

ATOM WINAPI caughtRegisterClassEx(const WNDCLASSEXW* windowClass) {
    note("RegisterClassExW", reinterpret_cast<const void*>(windowClass->lpfnWndProc));
    return originals.registerClassEx(windowClass);
}
ATOM WINAPI caughtRegisterClass(const WNDCLASSW* windowClass) {
    note("RegisterClassW", reinterpret_cast<const void*>(windowClass->lpfnWndProc));
    return originals.registerClass(windowClass);
}
LONG_PTR WINAPI caughtSetWindowLongPtr(HWND window, int index, LONG_PTR value) {
    if (index == GWLP_WNDPROC) {
        note("SetWindowLongPtrW(GWLP_WNDPROC)", reinterpret_cast<const void*>(value));
    }
    return originals.setWindowLongPtr(window, index, value);
}
HHOOK WINAPI caughtSetWindowsHookEx(int kind, HOOKPROC procedure, HINSTANCE module, DWORD thread) {
    note("SetWindowsHookExW", reinterpret_cast<const void*>(procedure));
    return originals.setWindowsHookEx(kind, procedure, module, thread);
}
UINT_PTR WINAPI caughtSetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    note("SetTimer", reinterpret_cast<const void*>(procedure));
    return originals.setTimer(window, id, milliseconds, procedure);
}
BOOL WINAPI caughtEnumWindows(WNDENUMPROC procedure, LPARAM param) {
    note("EnumWindows", reinterpret_cast<const void*>(procedure));
    return originals.enumWindows(procedure, param);
}
BOOL WINAPI caughtEnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM param) {
    note("EnumChildWindows", reinterpret_cast<const void*>(procedure));
    return originals.enumChildWindows(parent, procedure, param);
}
BOOL WINAPI caughtEnumThreadWindows(DWORD thread, WNDENUMPROC procedure, LPARAM param) {
    note("EnumThreadWindows", reinterpret_cast<const void*>(procedure));
    return originals.enumThreadWindows(thread, procedure, param);
}

// One import of user32 redirected, and what it led to.
struct Redirect {
    const char* name;
    void* replacement;
    void** original;
};

// This image's import slots of user32's functions, pointed at the catch while
// it lives and back at the system's functions after.
class ImportCatch {
public:
    ImportCatch() {
        redirects_ = {
            {"RegisterClassExW", reinterpret_cast<void*>(&caughtRegisterClassEx),
             reinterpret_cast<void**>(&originals.registerClassEx)},
            {"RegisterClassW", reinterpret_cast<void*>(&caughtRegisterClass),
             reinterpret_cast<void**>(&originals.registerClass)},
            {"SetWindowLongPtrW", reinterpret_cast<void*>(&caughtSetWindowLongPtr),
             reinterpret_cast<void**>(&originals.setWindowLongPtr)},
            {"SetWindowsHookExW", reinterpret_cast<void*>(&caughtSetWindowsHookEx),
             reinterpret_cast<void**>(&originals.setWindowsHookEx)},
            {"SetTimer", reinterpret_cast<void*>(&caughtSetTimer), reinterpret_cast<void**>(&originals.setTimer)},
            {"EnumWindows", reinterpret_cast<void*>(&caughtEnumWindows),
             reinterpret_cast<void**>(&originals.enumWindows)},
            {"EnumChildWindows", reinterpret_cast<void*>(&caughtEnumChildWindows),
             reinterpret_cast<void**>(&originals.enumChildWindows)},
            {"EnumThreadWindows", reinterpret_cast<void*>(&caughtEnumThreadWindows),
             reinterpret_cast<void**>(&originals.enumThreadWindows)},
        };
        caught().clear();
        forEachUser32Slot([this](const char* name, void** slot) {
            for (const Redirect& redirect : redirects_) {
                if (std::strcmp(name, redirect.name) == 0) {
                    *redirect.original = *slot;
                    if (write(slot, redirect.replacement)) {
                        restore_.push_back({slot, *redirect.original});
                    }
                }
            }
        });
    }
    ~ImportCatch() {
        for (const auto& [slot, original] : restore_) {
            write(slot, original);
        }
    }
    ImportCatch(const ImportCatch&) = delete;
    ImportCatch& operator=(const ImportCatch&) = delete;

    // The functions whose slot was found and redirected.
    std::size_t redirected() const { return restore_.size(); }

private:
    template <typename Visit>
    static void forEachUser32Slot(Visit visit) {
        const IMAGE_DATA_DIRECTORY& directory =
            imageHeaders().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        const auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(imageBytes() + directory.VirtualAddress);
        for (; directory.VirtualAddress != 0 && import->Name != 0; ++import) {
            if (lstrcmpiA(reinterpret_cast<const char*>(imageBytes() + import->Name), "user32.dll") != 0) {
                continue;
            }
            const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA64*>(imageBytes() + import->OriginalFirstThunk);
            auto** slots = reinterpret_cast<void**>(const_cast<std::uint8_t*>(imageBytes()) + import->FirstThunk);
            for (std::size_t i = 0; names[i].u1.AddressOfData != 0; ++i) {
                if ((names[i].u1.Ordinal & IMAGE_ORDINAL_FLAG64) != 0) {
                    continue;
                }
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(imageBytes() +
                                                                                   names[i].u1.AddressOfData);
                visit(reinterpret_cast<const char*>(byName->Name), &slots[i]);
            }
        }
    }

    static bool write(void** slot, void* value) {
        DWORD old = 0;
        if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) {
            ADD_FAILURE() << "an import slot cannot be written: error " << GetLastError();
            return false;
        }
        *slot = value;
        VirtualProtect(slot, sizeof *slot, old, &old);
        return true;
    }

    std::vector<Redirect> redirects_;
    std::vector<std::pair<void**, void*>> restore_;
};

// Every window of this thread and their descendants.
std::vector<HWND> windowsOfThisThread() {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) {
            auto* found = reinterpret_cast<std::vector<HWND>*>(param);
            found->push_back(window);
            EnumChildWindows(
                window,
                [](HWND child, LPARAM inner) {
                    reinterpret_cast<std::vector<HWND>*>(inner)->push_back(child);
                    return TRUE;
                },
                param);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string describe(const void* address) {
    const auto rva = insideImage(address);
    char text[64];
    std::snprintf(text, sizeof text, "image + 0x%X", rva ? static_cast<unsigned>(*rva) : 0u);
    return text;
}

// The catch is on before the toolkit starts, so the classes it registers
// once per process are seen too.
class CallbackTargets : public ::testing::Test {
protected:
    CallbackTargets() { CoInitialize(nullptr); }
    ~CallbackTargets() override { CoUninitialize(); }

    void pumpFor(std::chrono::milliseconds duration) {
        const auto until = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < until) {
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ui->dispatch(message);
            } else {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            }
        }
    }

    // Fails for each procedure of this image that the table leaves out.
    void expectListed(const void* procedure, const std::string& from) {
        const auto rva = insideImage(procedure);
        if (rva && targets_.count(*rva) == 0) {
            ADD_FAILURE() << from << ": " << describe(procedure) << " is not in the table of call targets";
        }
        if (rva) {
            ++checked_;
        }
    }

    ImportCatch importCatch;
    std::unique_ptr<Win32Toolkit> ui = std::make_unique<Win32Toolkit>(GetModuleHandleW(nullptr));
    std::set<std::uint32_t> targets_ = callTargets();
    int checked_ = 0;
};

TEST_F(CallbackTargets, EveryProcedureHandedToTheSystemIsACallTarget) {
    ASSERT_GE(importCatch.redirected(), 5u) << "the import slots of user32's registering calls were not all found";

    // What the program does with windows: both windows loaded, with their
    // controls, timers, tray icon and skin, and a search for a running copy.
    ASSERT_TRUE(ui->loadWindow(layouts::mainWindow(), nullptr, false));
    ASSERT_TRUE(ui->setControlSkin(SkinScheme::lavenderGrey));
    ASSERT_TRUE(ui->loadWindow(layouts::reminderWindow(), &layouts::mainWindow(), false));
    pumpFor(std::chrono::milliseconds(300));
    // This process's own main window is the running copy it finds.
    wchar_t ownPath[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, ownPath, MAX_PATH), 0u);
    shell::showRunningCopy(shell::canonicalPath(ownPath));

    // The procedures each window runs, as the window and its class report them.
    const std::vector<HWND> windows = windowsOfThisThread();
    ASSERT_FALSE(windows.empty());
    int ownProcedures = 0;
    for (HWND window : windows) {
        wchar_t className[128] = L"";
        GetClassNameW(window, className, 128);
        const std::string name(className, className + wcslen(className));
        const auto* procedure = reinterpret_cast<const void*>(GetWindowLongPtrW(window, GWLP_WNDPROC));
        const auto* classProcedure = reinterpret_cast<const void*>(GetClassLongPtrW(window, GCLP_WNDPROC));
        ownProcedures += insideImage(procedure) ? 1 : 0;
        expectListed(procedure, "the window procedure of a " + name + " window");
        expectListed(classProcedure, "the class procedure of " + name);
    }
    EXPECT_GT(ownProcedures, 0) << "no window runs a procedure of this image";

    // The procedures handed to the registering calls; each kind the program
    // uses must have been seen, or the catch missed it.
    std::set<std::string> callsSeen;
    for (const auto& [procedure, calls] : caught()) {
        if (insideImage(procedure)) {
            callsSeen.insert(calls.begin(), calls.end());
        }
        for (const std::string& call : calls) {
            expectListed(procedure, "a procedure passed to " + call);
        }
    }
    for (const char* call : {"RegisterClassExW", "SetWindowLongPtrW(GWLP_WNDPROC)", "SetWindowsHookExW", "EnumWindows",
                             "EnumChildWindows", "EnumThreadWindows"}) {
        EXPECT_EQ(callsSeen.count(call), 1u) << "no procedure of this image passed to " << call;
    }
}

TEST_F(CallbackTargets, TheLabelsAccessibleObjectsMethodsAreCallTargets) {
    const HWND main = [&] {
        EXPECT_TRUE(ui->loadWindow(layouts::mainWindow(), nullptr, false));
        return ui->windowHandle(layouts::mainWindow());
    }();
    ASSERT_NE(main, nullptr);
    const HWND label = testing_support::controlOf(main, layouts::mainWindow(), layouts::MainWindow::clockLabel);
    ASSERT_NE(label, nullptr);
    IAccessible* object = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(label, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&object))) &&
                object != nullptr);
    IOleWindow* window = nullptr;
    const bool hasWindow = SUCCEEDED(object->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void**>(&window)));
    // IAccessible: IUnknown's 3 methods, IDispatch's 4 and its own 21;
    // IOleWindow: IUnknown's 3 and its own 2. A screen reader calls any.
    struct Interface {
        const void* object;
        int methods;
        const char* name;
    };
    for (const Interface& face : {Interface{object, 28, "IAccessible"}, Interface{window, 5, "IOleWindow"}}) {
        if (face.object == nullptr) {
            continue;
        }
        const auto* const* table = *reinterpret_cast<const void* const* const*>(face.object);
        ASSERT_TRUE(insideImage(table[0])) << face.name << " is not the label's own object";
        for (int i = 0; i < face.methods; ++i) {
            expectListed(table[i], std::string(face.name) + " method " + std::to_string(i));
        }
    }
    EXPECT_TRUE(hasWindow) << "the label's object answers no IOleWindow";
    EXPECT_EQ(checked_, 33);
    if (window != nullptr) {
        window->Release();
    }
    object->Release();
}

} // namespace
} // namespace tavmoor::toolkit::win32
