// Tavmoor.exe started from a folder where someone left an oleacc.dll of their
// own (planted_oleacc.cpp): the program shows its window, opens its reminder
// and announces it, and answers a screen reader's question on every control,
// without ever loading that file. Nor does it load a uxtheme.dll left there,
// which the common controls look for by name once the program's windows
// exist: the program tells Windows at its very start to look in the system
// folder only. Run by planted_dll_in_own_prefix.sh, in a throwaway prefix
// where Wine takes a DLL of either name from disk before its own, as Windows
// does, and on a clock that reaches the reminder soon.
#include "../own_prefix/reminder_window.h"
#include "../running_tavmoor.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavmoor::blackbox {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The stand-in DLL as built.
fs::path builtStandIn() { return builtFile("TAVMOOR_PLANTED_DLL", "planted_oleacc.dll"); }

// The marks the stand-in left in `folder` as `name`.dll: the executables
// that loaded it.
std::vector<std::wstring> marksIn(const fs::path& folder, const std::wstring& name) {
    std::vector<std::wstring> loaders;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().wstring().starts_with(L"planted-" + name + L"-loaded-by-")) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            loaders.emplace_back(reinterpret_cast<const wchar_t*>(text.data()), text.size() / sizeof(wchar_t));
        }
    }
    return loaders;
}

std::wstring joined(const std::vector<std::wstring>& loaders) {
    std::wstring all;
    for (const std::wstring& loader : loaders) {
        all += (all.empty() ? L"" : L", ") + loader;
    }
    return all;
}

// A screen reader's question: the control's accessible object, its name.
std::wstring spokenName(HWND control) {
    IAccessible* object = nullptr;
    const HRESULT got = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&object));
    if (FAILED(got) || object == nullptr) {
        return L"(no object)";
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = L"(no name)";
    if (SUCCEEDED(object->get_accName(self, &name)) && name != nullptr) {
        result.assign(name, SysStringLen(name));
        SysFreeString(name);
    }
    object->Release();
    return result;
}

std::vector<HWND> childrenOf(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class PlantedDll : public testing::Test {
protected:
    PlantedDll() { CoInitialize(nullptr); }
    ~PlantedDll() override { CoUninitialize(); }
};

// The stand-in works: loaded by its full path, it leaves its mark.
TEST_F(PlantedDll, TheStandInMarksEveryProcessThatLoadsIt) {
    const TempFolder folder(L"tavmoor planted check");
    fs::copy_file(builtStandIn(), folder.path() / L"oleacc.dll");
    const HMODULE loaded = LoadLibraryW((folder.path() / L"oleacc.dll").c_str());
    ASSERT_NE(loaded, nullptr) << "the stand-in did not load: error " << GetLastError();
    FreeLibrary(loaded);
    const std::vector<std::wstring> loaders = marksIn(folder.path(), L"oleacc");
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_NE(loaders.front().find(L"planted_dll_tests"), std::wstring::npos) << loaders.front();
}

TEST_F(PlantedDll, TavmoorNeverLoadsAnOleaccLeftBesideIt) {
    const TempFolder folder(L"tavmoor planted");
    fs::copy_file(builtStandIn(), folder.path() / L"oleacc.dll");
    // 22:00 set; the clock starts at 21:59:20, so the reminder opens at 21:59:30.
    folder.write(L"1.txt", "22");
    folder.write(L"2.txt", "0");

    RunningTavmoor tavmoor(folder.path());
    const HWND main = tavmoor.mainWindow();
    ASSERT_NE(main, nullptr) << "no main window";
    PostMessageW(main, kTrayCallback, kTrayIconId, WM_LBUTTONUP);
    ASSERT_TRUE(waitFor([&] { return IsWindowVisible(main) != FALSE; }, 10s)) << "the main window did not show";
    const std::vector<HWND> mainControls = childrenOf(main);
    ASSERT_FALSE(mainControls.empty());
    for (const HWND control : mainControls) {
        spokenName(control);
    }
    EXPECT_EQ(spokenName(tavmoor.clockLabel()).find(L"2026"), 0u) << "the clock label did not answer with its text";

    const HWND reminder = waitForReminder(main, 30s);
    ASSERT_NE(reminder, nullptr) << "no reminder";
    pause(2s); // its announcement, and two counts
    for (const HWND control : childrenOf(reminder)) {
        spokenName(control);
    }
    EXPECT_EQ(spokenName(GetDlgItem(reminder, kCountLabel)).size(), 2u) << "the count did not answer with its text";

    EXPECT_TRUE(tavmoor.running()) << "the program ended";
    const std::vector<std::wstring> loaders = marksIn(folder.path(), L"oleacc");
    EXPECT_TRUE(loaders.empty()) << "the planted oleacc.dll was loaded by: " << testing::PrintToString(joined(loaders));
}

// Under another name, the stand-in marks what loads it by that name.
TEST_F(PlantedDll, TheStandInMarksWithTheNameItWasLoadedBy) {
    const TempFolder folder(L"tavmoor planted check");
    fs::copy_file(builtStandIn(), folder.path() / L"uxtheme.dll");
    const HMODULE loaded = LoadLibraryW((folder.path() / L"uxtheme.dll").c_str());
    ASSERT_NE(loaded, nullptr) << "the stand-in did not load as uxtheme.dll: error " << GetLastError();
    FreeLibrary(loaded);
    EXPECT_EQ(marksIn(folder.path(), L"uxtheme").size(), 1u);
    EXPECT_TRUE(marksIn(folder.path(), L"oleacc").empty());
}

// The common controls load uxtheme.dll by name as the program's first
// windows are made, after its start: only the search the program set at its
// very start keeps them from the one beside it.
TEST_F(PlantedDll, TavmoorNeverLoadsAUxthemeLeftBesideIt) {
    const TempFolder folder(L"tavmoor planted");
    fs::copy_file(builtStandIn(), folder.path() / L"uxtheme.dll");

    RunningTavmoor tavmoor(folder.path());
    const HWND main = tavmoor.mainWindow();
    ASSERT_NE(main, nullptr) << "no main window";
    PostMessageW(main, kTrayCallback, kTrayIconId, WM_LBUTTONUP);
    ASSERT_TRUE(waitFor([&] { return IsWindowVisible(main) != FALSE; }, 10s)) << "the main window did not show";
    pause(1s); // its controls drawn

    EXPECT_TRUE(tavmoor.running()) << "the program ended";
    const std::vector<std::wstring> loaders = marksIn(folder.path(), L"uxtheme");
    EXPECT_TRUE(loaders.empty()) << "the planted uxtheme.dll was loaded by: "
                                 << testing::PrintToString(joined(loaders));
}

} // namespace
} // namespace tavmoor::blackbox
