/*
 * Marks a control as a polite live region by creating the system's annotation service in the
 * thread's COM apartment, setting the live-setting property on the control's client object, and
 * releasing the service. Without an apartment it returns false at once; a failure after that also
 * writes a trace.
 */
#include "toolkit/screen_reader/win32/live_region.h"

#include "base/win32/debug_trace.h"
#include "toolkit/screen_reader/win32/accessibility_calls.h"
#include "toolkit/screen_reader/win32/com_apartment.h"

#include <oleacc.h>

namespace tavmoor::toolkit::win32 {
namespace {

// The annotation service, spelt out here: import libraries do not all carry
// these identifiers as data.
constexpr CLSID kAccPropServicesClass{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kAccPropServicesInterface{0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
// UI Automation's LiveSetting property, and its value Polite.
constexpr GUID kLiveSettingProperty{0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kPolite = 1;

} // namespace

bool markPoliteLiveRegion(HWND control) {
    if (!ComApartment::enter()) {
        return false;
    }
    IAccPropServices* services = nullptr;
    // accessibilityCalls() is not null here: enter() is true only when the calls loaded.
    // CLSCTX_INPROC_SERVER loads the service into this process.
    HRESULT result = accessibilityCalls()->coCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                                            kAccPropServicesInterface,
                                                            reinterpret_cast<void**>(&services));
    if (FAILED(result) || services == nullptr) {
        base::traceFailure("CoCreateInstance", static_cast<unsigned long>(result), "annotation service");
        return false;
    }
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    // OBJID_CLIENT with CHILDID_SELF names the control's own client object, the one screen readers
    // are given for the window.
    result = services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty,
                                   polite);
    // Released before the result is checked, so the service is given back on both paths.
    services->Release();
    if (FAILED(result)) {
        base::traceFailure("SetHwndProp", static_cast<unsigned long>(result), "live setting");
        return false;
    }
    return true;
}

} // namespace tavmoor::toolkit::win32
