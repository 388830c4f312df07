#include "toolkit/screen_reader/win32/label_accessible.h"

#include "toolkit/screen_reader/win32/accessibility_calls.h"
#include "toolkit/screen_reader/win32/com_apartment.h"
#include "toolkit/win32/window_text.h"

#include <oleacc.h>

#include <memory>
#include <optional>
#include <string>

namespace tavmoor::toolkit::win32 {
namespace {

// IID_NULL, which Invoke's callers must pass, without the data of uuid.lib.
constexpr IID kNoInterface{};

// The child a caller means, read as the system's own accessible objects
// read it: a number of either size, a variant that refers to one, or none
// at all (left out or empty: the object itself). Anything else names no child.
std::optional<long> childAsked(const VARIANT& given) {
    const VARIANT* child = &given;
    if (child->vt == (VT_BYREF | VT_VARIANT)) {
        if (child->pvarVal == nullptr) {
            return std::nullopt;
        }
        child = child->pvarVal;
    }
    switch (child->vt) {
    case VT_I4: return child->lVal;
    case VT_I2: return child->iVal;
    case VT_EMPTY: return CHILDID_SELF;
    case VT_ERROR:
        if (child->scode == DISP_E_PARAMNOTFOUND) {
            return CHILDID_SELF;
        }
        return std::nullopt;
    default: return std::nullopt;
    }
}

VARIANT childVariant(long id) {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// The one, optional argument of a property read through IDispatch, as given:
// empty when there is none.
HRESULT childArgument(const DISPPARAMS* parameters, VARIANT& child) {
    child.vt = VT_EMPTY;
    if (parameters == nullptr || parameters->cArgs == 0) {
        return S_OK;
    }
    if (parameters->cArgs > 1 || parameters->cNamedArgs > 0 || parameters->rgvarg == nullptr) {
        return DISP_E_BADPARAMCOUNT;
    }
    child = parameters->rgvarg[0];
    return S_OK;
}

// The system's accessible object of the label's client area, with the role,
// name and state of static text; everything else is the system's answer. A
// client that asks by name through IDispatch gets the same answers as one
// that calls the methods.
class StaticTextAccessible final : public IAccessible, public IOleWindow {
public:
    StaticTextAccessible(HWND label, IAccessible* system, const AccessibilityCalls& calls)
        : label_(label), system_(system), calls_(calls) {}
    StaticTextAccessible(const StaticTextAccessible&) = delete;
    StaticTextAccessible& operator=(const StaticTextAccessible&) = delete;
    ~StaticTextAccessible() { system_->Release(); }

    // IUnknown. The object lives as long as a reference to it does.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        if (id == __uuidof(IOleWindow)) {
            *object = static_cast<IOleWindow*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const auto left = static_cast<ULONG>(InterlockedDecrement(&references_));
        if (left == 0) {
            const std::unique_ptr<StaticTextAccessible> last{this};
        }
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return system_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
        return system_->GetIDsOfNames(id, names, count, locale, ids);
    }
    // What this object answers itself is answered here too, by the same
    // methods; the rest by the system's object.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        const bool ours = member == DISPID_ACC_ROLE || member == DISPID_ACC_NAME || member == DISPID_ACC_STATE;
        if (!ours || (flags & DISPATCH_PROPERTYGET) == 0) {
            return system_->Invoke(member, id, locale, flags, parameters, result, exception, argument);
        }
        if (id != kNoInterface) {
            return DISP_E_UNKNOWNINTERFACE;
        }
        VARIANT child{};
        const HRESULT given = childArgument(parameters, child);
        if (FAILED(given)) {
            return given;
        }
        // A caller that expects no result may leave it out: the answer is dropped.
        VARIANT answer{};
        const HRESULT answered = readProperty(member, child, answer);
        if (result != nullptr) {
            *result = answer;
        } else if (answer.vt == VT_BSTR) {
            calls_.sysFreeString(answer.bstrVal);
        }
        return answered;
    }

    // IAccessible: what makes it static text.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        const auto asked = childAsked(child);
        if (!asked || role == nullptr) {
            return E_INVALIDARG;
        }
        if (*asked != CHILDID_SELF) {
            return system_->get_accRole(childVariant(*asked), role);
        }
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_STATICTEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        const auto asked = childAsked(child);
        if (!asked || name == nullptr) {
            return E_INVALIDARG;
        }
        if (*asked != CHILDID_SELF) {
            return system_->get_accName(childVariant(*asked), name);
        }
        const std::wstring text = windowText(label_);
        *name = calls_.sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const auto asked = childAsked(child);
        if (!asked || state == nullptr) {
            return E_INVALIDARG;
        }
        const HRESULT result = system_->get_accState(childVariant(*asked), state);
        // A label takes no focus, whatever the system says of a window.
        if (SUCCEEDED(result) && *asked == CHILDID_SELF && state->vt == VT_I4) {
            state->lVal = (state->lVal | STATE_SYSTEM_READONLY) & ~STATE_SYSTEM_FOCUSABLE;
        }
        return result;
    }

    // IAccessible: the system's answers.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return system_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return system_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return system_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return system_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return system_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return system_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return system_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return system_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return system_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return system_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

    // IOleWindow: the label's window, as the system's object says of its own.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) {
            return E_INVALIDARG;
        }
        *window = label_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    // One of the properties answered here, as its method answers it.
    HRESULT readProperty(DISPID member, const VARIANT& child, VARIANT& answer) {
        if (member == DISPID_ACC_ROLE) {
            return get_accRole(child, &answer);
        }
        if (member == DISPID_ACC_STATE) {
            return get_accState(child, &answer);
        }
        BSTR name = nullptr;
        const HRESULT named = get_accName(child, &name);
        if (SUCCEEDED(named)) {
            answer.vt = VT_BSTR;
            answer.bstrVal = name;
        }
        return named;
    }

    HWND label_;
    IAccessible* system_; // one reference, released with this object
    const AccessibilityCalls& calls_;
    LONG references_ = 1;
};

} // namespace

LRESULT answerAsStaticText(HWND label, WPARAM wParam, LPARAM lParam) {
    // Without COM or the accessibility DLL, the system's own answer stands.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !ComApartment::enter()) {
        return DefWindowProcW(label, WM_GETOBJECT, wParam, lParam);
    }
    const AccessibilityCalls& calls = *accessibilityCalls();
    IAccessible* system = nullptr;
    if (FAILED(calls.createStdAccessibleObject(label, OBJID_CLIENT, __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&system))) ||
        system == nullptr) {
        return DefWindowProcW(label, WM_GETOBJECT, wParam, lParam);
    }
    // The answer holds its own reference; ours goes when this returns.
    auto object = std::make_unique<StaticTextAccessible>(label, system, calls);
    const LRESULT answer = calls.lresultFromObject(__uuidof(IAccessible), wParam,
                                                   static_cast<IAccessible*>(object.get()));
    object.release()->Release();
    return answer;
}

} // namespace tavmoor::toolkit::win32
