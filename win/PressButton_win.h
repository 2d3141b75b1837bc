// Buttons that click by mouse without taking the keyboard focus, as flat tool-bar buttons do:
// the focus stays where the user left it (in a dialog's field, say), and Space or Enter never
// repeat a click. The keyboard still reaches them by Tab and their mnemonic.
#pragma once

#include <windows.h>

namespace tes {

// Tracks a press with the mouse capture, shows the button pushed while the mouse is down over
// it, and tells the parent of a click (BN_CLICKED) when the button is released over it. For a
// procedure that sits on a button: true when the message was used up.
bool TrackPress(HWND button, UINT message, LPARAM lParam);

// Gives an ordinary push button that behaviour; with the focus it is pressed by Space, not by
// Enter, which in a dialog then presses nothing.
void ClickWithoutFocus(HWND button);

}  // namespace tes
