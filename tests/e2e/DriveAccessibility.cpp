// The accessibility layer, as a screen reader reads it from another program: the object of a
// window's client area that the system gives out for it (AccessibleObjectFromWindow), and the
// events (WinEvents) that the program raises; and the tooltips that a person sees.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <cstdio>

#include "Drive.h"
#include "Handles.h"

namespace drive {

using tes::Utf8;

namespace {

std::string RoleName(long role) {
    switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON: return "pushbutton";
    case ROLE_SYSTEM_CHECKBUTTON: return "checkbutton";
    case ROLE_SYSTEM_STATUSBAR: return "statusbar";
    case ROLE_SYSTEM_TEXT: return "text";
    case ROLE_SYSTEM_CLIENT: return "client";
    default: return std::to_string(role);
    }
}

// Strikes each bit that has a name out of state as it goes; what is left is added in hexadecimal.
// So pressed, focusable and the unlisted bit 0x40000000 together give "pressed focusable
// 0x40000000".
std::string StateNames(long state) {
    static constexpr struct {
        long flag;
        const char* name;
    } kStates[] = {{STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSED, "focused"},
                   {STATE_SYSTEM_PRESSED, "pressed"},         {STATE_SYSTEM_CHECKED, "checked"},
                   {STATE_SYSTEM_READONLY, "readonly"},       {STATE_SYSTEM_HOTTRACKED, "hottracked"},
                   {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
                   {STATE_SYSTEM_FOCUSABLE, "focusable"}};
    std::string names;
    for (const auto& s : kStates) {
        if (!(state & s.flag)) continue;
        names += names.empty() ? "" : " ";
        names += s.name;
        state &= ~s.flag;
    }
    if (state) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%lx", static_cast<unsigned long>(state));
        names += names.empty() ? rest : std::string(" ") + rest;
    }
    // No bit set is a state too (STATE_SYSTEM_NORMAL is 0), so it gets a word and the "state" line
    // is not left blank.
    return names.empty() ? "normal" : names;
}

// A reference to an interface, given back at the end.
template <class Interface>
struct Held {
    Interface* p = nullptr;
    Held() = default;
    // A copy would release the same reference a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (p) p->Release();
    }
};

// The child argument that the IAccessible methods take: CHILDID_SELF as a VT_I4 asks about the
// object itself and not about one of its children. AskText, AskNumber and AccessibleDo pass it.
VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// One of the object's texts, or nothing when it has none.
std::optional<std::string> AskText(IAccessible* object,
                                   HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    const HRESULT result = (object->*question)(Self(), &text);
    // Only S_OK counts: S_FALSE is how an accessible object says that it has no such text, and a
    // test with FAILED would let it through. SysFreeString takes a null string, so both cases
    // share this branch.
    if (result != S_OK || !text) {
        SysFreeString(text);
        return std::nullopt;
    }
    // The length comes from the BSTR itself, so a NUL inside the text does not cut it. The copy
    // must be made before the string is freed, which is the caller's duty here.
    std::string utf8 = Utf8(std::wstring_view(text, SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

// Anything but a VT_I4, such as a role given as a string, counts as no answer. VariantClear runs
// in either case, after the number is copied out, since the caller owns what the VARIANT holds.
std::optional<long> AskNumber(IAccessible* object,
                              HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT, VARIANT*)) {
    VARIANT answer;
    VariantInit(&answer);
    const HRESULT result = (object->*question)(Self(), &answer);
    std::optional<long> number;
    if (result == S_OK && answer.vt == VT_I4) number = answer.lVal;
    VariantClear(&answer);
    return number;
}

// What the window's client object says, as lines "part: text"; a part that it lacks is left out.
std::optional<std::string> Describe(HWND window, bool withValue) {
    // Released when this function returns, thus before the ComApartment that each caller holds
    // goes away. Only the text is handed out, not the interface.
    Held<IAccessible> object;
    const HRESULT result =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object.p));
    if (FAILED(result) || !object.p) return std::nullopt;
    std::string lines;
    // A part without a value adds nothing, while an empty text still gives its "part: " line.
    auto line = [&](const char* part, const std::optional<std::string>& text) {
        if (text) lines += std::string(part) + ": " + *text + "\n";
    };
    // The name goes first because Hear prints only the first line of this text.
    line("name", AskText(object.p, &IAccessible::get_accName));
    const auto role = AskNumber(object.p, &IAccessible::get_accRole);
    line("role", role ? std::optional(RoleName(*role)) : std::nullopt);
    const auto state = AskNumber(object.p, &IAccessible::get_accState);
    line("state", state ? std::optional(StateNames(*state)) : std::nullopt);
    line("shortcut", AskText(object.p, &IAccessible::get_accKeyboardShortcut));
    line("action", AskText(object.p, &IAccessible::get_accDefaultAction));
    if (withValue) line("value", AskText(object.p, &IAccessible::get_accValue));
    return lines;
}

// The events of the program's status bar, as a reader hears them, while a click goes on.
struct Listener {
    HWND status = nullptr;
    std::vector<std::string> heard;  // "namechange", "liveregion"
    bool liveRegion = false;
};
// The hook's callback takes no argument of the caller's choosing, so Heard finds the running
// Hear's record through this pointer.
Listener* listener = nullptr;

// Runs while Hear dispatches its messages, on the same thread, so the record needs no lock. The
// hook covers the whole range of event numbers between the two below; those in between, other
// windows and other objects are dropped here.
void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG, DWORD, DWORD) {
    if (!listener || hwnd != listener->status || object != OBJID_CLIENT) return;
    // Only noted: a call to the program from here would let the next events in before this one.
    if (event == EVENT_OBJECT_NAMECHANGE) listener->heard.push_back("namechange");
    if (event == EVENT_OBJECT_LIVEREGIONCHANGED) {
        listener->heard.push_back("liveregion");
        listener->liveRegion = true;
    }
}

// Calls then with the window of the control that the first argument names, a tool-bar button
// or the preview, and whether it is the preview.
template <class Then>
int OnControl(const Call& call, HWND main, Then then) {
    // An unknown name and a known control without a window fail with different messages. What then
    // returns becomes the command's result.
    const auto control = ControlNamed(call[0]);
    if (!control) return NoSuchControl(call[0]);
    const bool preview = *control == tes::Control::Preview;
    const HWND window = preview ? Preview(main) : ToolBarButton(main, *control);
    if (!window) return Fail(call[0] + (preview ? " is not there" : " is not a button of the tool bar"));
    return then(window, preview);
}

// The preview flag goes on to Describe as withValue, so that only the preview gets a "value" line.
int Accessible(const Call& call, HWND main) {
    return OnControl(call, main, [&](HWND window, bool preview) {
        const tes::ComApartment com;
        const auto lines = Describe(window, preview);
        if (!lines) return Fail("the accessibility layer gives no object for " + call[0]);
        std::fwrite(lines->data(), 1, lines->size(), stdout);
        return 0;
    });
}

int AccessibleStatus(const Call&, HWND main) {
    const HWND status = StatusBar(main);
    if (!status) return Fail("there is no status bar");
    const tes::ComApartment com;
    const auto lines = Describe(status, false);
    if (!lines) return Fail("the accessibility layer gives no object for the status bar");
    std::fwrite(lines->data(), 1, lines->size(), stdout);
    return 0;
}

int AccessibleDo(const Call& call, HWND main) {
    return OnControl(call, main, [&](HWND window, bool) {
        // Declared before the object, so destroyed after it: the interface is released while the
        // apartment still stands.
        const tes::ComApartment com;
        Held<IAccessible> object;
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object.p))) ||
            !object.p) {
            return Fail("the accessibility layer gives no object for " + call[0]);
        }
        const HRESULT result = object.p->accDoDefaultAction(Self());
        // Success codes other than S_OK count as failure too and are printed with eight
        // hexadecimal digits: S_FALSE gives "0x00000001".
        if (result == S_OK) return 0;
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
        return Fail(call[0] + "'s default action fails (" + code + ")");
    });
}

int Hear(const Call& call, HWND main) {
    return OnControl(call, main, [&](HWND window, bool) {
        const tes::ComApartment com;
        Listener heard;
        heard.status = StatusBar(main);
        if (!heard.status) return Fail("there is no status bar");
        // Set before the hook exists and before the click, because Heard drops every event while
        // this is null.
        listener = &heard;
        // Every program's events, the status bar's picked out: under Wine a hook on one
        // program's events hears none.
        const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                                   Heard, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        if (!hook) return Fail("no event can be listened to");
        // Real input does nothing on a disabled or hidden button, so the click waits up to three
        // seconds for it to be ready.
        if (!WaitFor([&] { return IsWindowEnabled(window) && IsWindowVisible(window); }, 3000)) {
            UnhookWinEvent(hook);
            return Fail(call[0] + " stays disabled");
        }
        const POINT at = Centre(window);
        Click(at.x, at.y);
        // The events come through this thread's messages.
        WaitFor(
            [&] {
                // An out-of-context hook calls Heard only while this thread handles messages; each
                // try empties the queue and then looks at the flag.
                MSG message;
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
                return heard.liveRegion;
            },
            call.Ms(1));
        UnhookWinEvent(hook);
        listener = nullptr;
        // Printed before the check below, so that on failure the caller still sees which events
        // did come.
        for (const std::string& event : heard.heard) std::printf("%s\n", event.c_str());
        if (!heard.liveRegion) return Fail("no live-region change of the status bar was heard");
        // What a reader then says: the status bar's name.
        const auto lines = Describe(heard.status, false);
        if (!lines) return Fail("the accessibility layer gives no object for the status bar");
        // Up to and including the first line feed. An empty description makes find return npos,
        // and npos + 1 wraps to 0, so nothing is printed.
        std::printf("%s", lines->substr(0, lines->find('\n') + 1).c_str());
        return 0;
    });
}

int Tooltip(const Call& call, HWND main) {
    return OnControl(call, main, [&](HWND window, bool) {
        // The tooltip: one of the program's windows of the tooltips' class, shown. The mouse
        // leaves the window first, so that no other button's tooltip stays.
        DWORD process = 0;
        GetWindowThreadProcessId(main, &process);
        // Looks through the top-level windows anew at each call, since the tooltip may appear or
        // vanish between two tries of a wait. The class is compared without regard to case, as
        // Windows treats class names.
        auto shownTooltip = [&]() -> HWND {
            for (const HWND top : TopWindows()) {
                DWORD owner = 0;
                GetWindowThreadProcessId(top, &owner);
                if (owner == process && IsWindowVisible(top) && lstrcmpiW(ClassOf(top).c_str(), TOOLTIPS_CLASSW) == 0)
                    return top;
            }
            return nullptr;
        };
        RECT bounds;
        GetWindowRect(main, &bounds);
        // A point below the main window's lower left corner: with left 100 and bottom 400 the
        // mouse goes to (110, 460).
        MoveMouse(bounds.left + 10, bounds.bottom + 60);
        if (!WaitFor([&] { return !shownTooltip(); }, 3000)) return Fail("a tooltip stays shown away from the window");
        const POINT at = Centre(window);
        Approach(at.x, at.y);
        std::string shown;
        const bool found = WaitFor(
            [&] {
                const HWND tooltip = shownTooltip();
                // A tooltip without text counts as not shown yet, so the wait goes on until there
                // is something to print.
                shown = tooltip ? Utf8(TextOf(tooltip).value_or(L"")) : std::string();
                return !shown.empty();
            },
            call.Ms(1));
        if (!found) return Fail("no tooltip shows over " + call[0]);
        std::printf("%s\n", shown.c_str());
        return 0;
    });
}

constexpr Command kCommands[] = {
    {"accessible", "<control>", Accessible,
     "prints a tool-bar button's name, role, state, keyboard shortcut and default action, one a line (\"name: "
     "Aide\", \"role: pushbutton\", \"state: focusable unavailable\", \"shortcut: F1\", \"action: Appuyer\"); for "
     "the preview its value too (\"value: ...\"), the text it holds"},
    {"accessible-status", "", AccessibleStatus, "the same for the status bar"},
    {"accessible-do", "<control>", AccessibleDo, "does a tool-bar button's default action, as a reader does"},
    {"hear", "<control> [ms]", Hear,
     "listens to the events of the program's status bar while the button is clicked by real input, until a "
     "live-region change: prints each, \"namechange\" or \"liveregion\", then the status bar's name (\"name: ...\")"},
    {"tooltip", "<control> [ms]", Tooltip,
     "moves the mouse over the button and prints the text of the tooltip that the program then shows"},
};

}  // namespace

// The span points into kCommands, which lives as long as the program, so a caller may keep it.
std::span<const Command> AccessibilityCommands() { return kCommands; }

}  // namespace drive
