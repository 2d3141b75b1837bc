/*
 * Answers accessibility readers about a window's client area by wrapping the system's standard
 * accessible object. AnswerClientObject creates that standard object, hands it to a new Accessible
 * and turns the result into a message result for the reader. A question about the window itself
 * then goes through Describe, which calls the DescribeWindow callback anew each time, so nothing
 * is cached between questions. A part that the description leaves out, and a question about a
 * child element, falls through to the standard object. Lifetime is by reference count: the last
 * Release deletes the wrapper, which in turn gives back the standard object.
 */
#include "Accessible_win.h"

#include <oleacc.h>

#include <new>

namespace tes {

namespace {

// A VARIANT of another type is not taken as the window itself, so the callers pass it to the
// standard object, which judges it.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Hands text out as a new BSTR that the receiver must free. An absent text gives a null string and
// S_FALSE, while a present but empty one gives an allocated empty string and S_OK.
HRESULT GiveString(const std::optional<std::wstring>& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!text) return S_FALSE;
    *out = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The standard object of a window's client area, and what the window says beyond it. Its
// identity is its own: it answers for IUnknown, IDispatch, IAccessible and IOleWindow alone,
// and hands every question that it does not answer to the standard object. It holds the
// window's handle, not the window: a reader may keep it longer than the window lives.
class Accessible final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to standard without an AddRef; the destructor releases it.
    // standard must not be null, since the forwarding methods use it unchecked.
    Accessible(HWND window, DescribeWindow describe, IAccessible* standard)
        : window_(window), describe_(describe), standard_(standard) {}
    // A copy would release the same standard object a second time.
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // IUnknown. The identifiers come from __uuidof: the import library's IID_IAccessible is a
    // function's address, not the identifier.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // Both bases derive from IUnknown, so the cast picks one of them. IUnknown must give the
        // same pointer at every call, because COM clients compare it to tell whether two
        // interfaces belong to one object.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
        } else if (iid == __uuidof(IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The decision uses the value that the decrement returned. Reading references_ again could
        // touch an object that another thread has released and deleted in the meantime.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: the standard object's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* wrong) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible: what the window says of itself, the rest the standard object's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // The first member pointer selects the fact to look up, the second the standard object's
        // method to ask when that fact is absent. The three methods after this one work the same
        // way.
        return Text(child, &AccessibleFacts::name, name, &IAccessible::get_accName);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return Text(child, &AccessibleFacts::value, value, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return Text(child, &AccessibleFacts::shortcut, shortcut, &IAccessible::get_accKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Text(child, &AccessibleFacts::defaultAction, action, &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child)) return standard_->get_accRole(child, role);
        if (!role) return E_POINTER;
        std::optional<AccessibleFacts> facts;
        if (const HRESULT described = Describe(facts); described != S_OK) return described;
        // The description was made, but says nothing of the role.
        if (!facts->role) return standard_->get_accRole(child, role);
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = *facts->role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!IsSelf(child)) return standard_->get_accState(child, state);
        if (!state) return E_POINTER;
        std::optional<AccessibleFacts> facts;
        if (const HRESULT described = Describe(facts); described != S_OK) return described;
        VARIANT standard;
        // Initialised first so that VariantClear below is valid even when the call fails without
        // writing to it.
        VariantInit(&standard);
        long states = 0;
        // If the standard object fails or answers with something other than a number, the states
        // start from 0 and the window's own are still applied.
        if (SUCCEEDED(standard_->get_accState(child, &standard)) && standard.vt == VT_I4) states = standard.lVal;
        VariantClear(&standard);
        VariantInit(state);
        state->vt = VT_I4;
        // The window adds to and takes from the standard states, and statesOff wins where both
        // name a bit. With standard states 5, statesOn 2 and statesOff 4, (5 | 2) is 7 and
        // clearing 4 leaves 3.
        state->lVal = (states | facts->statesOn) & ~facts->statesOff;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsSelf(child)) return standard_->accDoDefaultAction(child);
        std::optional<AccessibleFacts> facts;
        if (const HRESULT described = Describe(facts); described != S_OK) return described;
        // Only the presence of the action's text matters here: it marks the window as one that can
        // be clicked.
        if (!facts->defaultAction) return standard_->accDoDefaultAction(child);
        // A posted message reaches a disabled window too, so the state has to be tested before
        // posting.
        if (!IsWindowEnabled(window_)) return DISP_E_MEMBERNOTFOUND;
        // Posted: the reader's call returns before the click's work (a dialog box, say) begins.
        return PostMessageW(window_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return standard_->get_accHelp(child, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return standard_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that the object can't live on the stack or be deleted from outside; Release is
    // the way it ends.
    ~Accessible() { standard_->Release(); }

    // What the window says of itself: S_OK; CO_E_OBJNOTCONNECTED once the window is gone; and
    // E_OUTOFMEMORY when the description could not be made, which no failure crosses.
    HRESULT Describe(std::optional<AccessibleFacts>& facts) noexcept {
        // An exception must not leave a COM method, so whatever the callback throws becomes an
        // error code here.
        try {
            facts = describe_(window_);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        // The callback reports a window that is gone by returning no facts. Callers may therefore
        // read facts only after S_OK.
        return facts ? S_OK : CO_E_OBJNOTCONNECTED;
    }

    using Question = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
    // Answers one text question: the standard object for a child, an error if the description
    // fails, the standard object again if the part is absent, and otherwise a copy of the part.
    HRESULT Text(VARIANT child, std::optional<std::wstring> AccessibleFacts::*part, BSTR* out, Question standard) {
        if (!IsSelf(child)) return (standard_->*standard)(child, out);
        std::optional<AccessibleFacts> facts;
        if (const HRESULT described = Describe(facts); described != S_OK) return described;
        if (!((*facts).*part)) return (standard_->*standard)(child, out);
        return GiveString((*facts).*part, out);
    }

    // Starts at 1 for the creator, which AnswerClientObject gives up once the result has been
    // made.
    LONG references_ = 1;
    HWND window_;
    DescribeWindow describe_;
    IAccessible* standard_;  // held: given back when this goes
};

}  // namespace

// Compares the low 32 bits alone. OBJID_CLIENT is negative, and in a 64-bit lParam it may arrive
// sign-extended or zero-extended: 0xFFFFFFFFFFFFFFFC and 0x00000000FFFFFFFC both match.
bool AsksForClient(LPARAM lParam) { return static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT); }

// Makes a new wrapper for each request. Every failure along the way gives 0.
LRESULT AnswerClientObject(HWND window, WPARAM wParam, DescribeWindow describe) {
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))) ||
        !standard) {
        return 0;
    }
    auto* object = new (std::nothrow) Accessible(window, describe, standard);
    // Without a wrapper nobody else owns the standard object, so it is released here; from then on
    // the wrapper's destructor does that.
    if (!object) {
        standard->Release();
        return 0;
    }
    // The result holds its own reference, which the reader's side takes over.
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // Must come after LresultFromObject. If that call failed, this is the last reference, and both
    // the wrapper and the standard object go here.
    object->Release();
    // LresultFromObject reports failure as a negative error code, which is not passed on as a
    // result.
    return result < 0 ? 0 : result;
}

}  // namespace tes
