/*
 * Registers one apartment per thread through a thread-local pointer that the constructor sets.
 * enter() initialises COM on that thread at most once and remembers whether COM is usable and
 * whether this object entered it; the destructor uninitialises only then.
 */
#include "toolkit/screen_reader/win32/com_apartment.h"

#include "base/win32/debug_trace.h"
#include "toolkit/screen_reader/win32/accessibility_calls.h"

namespace tavmoor::toolkit::win32 {
namespace {

thread_local ComApartment* threadApartment = nullptr;

} // namespace

ComApartment::ComApartment() { threadApartment = this; }

ComApartment::~ComApartment() {
    if (ours_) {
        // ours_ is true only when the calls loaded, so the table is not null here.
        accessibilityCalls()->coUninitialize();
    }
    // Clears the pointer only while it still names this object.
    if (threadApartment == this) {
        threadApartment = nullptr;
    }
}

bool ComApartment::enter() {
    ComApartment* const apartment = threadApartment;
    if (apartment == nullptr) {
        return false;
    }
    if (!apartment->tried_) {
        apartment->tried_ = true;
        const AccessibilityCalls* calls = accessibilityCalls();
        const HRESULT result = calls ? calls->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED) : E_FAIL;
        apartment->ours_ = SUCCEEDED(result);
        // RPC_E_CHANGED_MODE means the thread already has another kind of apartment: COM works
        // there, but it was not entered here.
        apartment->usable_ = apartment->ours_ || result == RPC_E_CHANGED_MODE;
        if (calls && !apartment->usable_) {
            base::traceFailure("CoInitializeEx", static_cast<unsigned long>(result), "screen reader support");
        }
    }
    return apartment->usable_;
}

} // namespace tavmoor::toolkit::win32
