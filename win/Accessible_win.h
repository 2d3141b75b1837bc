// What the window's own controls say of themselves to the accessibility layer (screen readers
// and the like, through the system's IAccessible): the system's standard object for a window,
// with the parts that it cannot know (a name, a role, a state, a key, a default action) set by
// the window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tes {

// What a window says of itself; each part that is set replaces the standard object's answer.
struct AccessibleFacts {
    std::optional<std::wstring> name, value, shortcut;
    // A button's default action, as it is named; doing it clicks the button (BM_CLICK), once
    // the window is enabled.
    std::optional<std::wstring> defaultAction;
    std::optional<long> role;       // ROLE_SYSTEM_...
    long statesOn = 0, statesOff = 0;  // STATE_SYSTEM_... added to the standard ones, and taken away
};

// Asked afresh at each question, from the window's own thread; nothing once the window has gone.
using DescribeWindow = std::optional<AccessibleFacts> (*)(HWND window);

// True when a WM_GETOBJECT asks for the window's client area, the object that this answers.
bool AsksForClient(LPARAM lParam);

// The answer to a WM_GETOBJECT for the window's client area: the standard object, corrected
// by what describe says; 0 when none can be made.
LRESULT AnswerClientObject(HWND window, WPARAM wParam, DescribeWindow describe);

}  // namespace tes
