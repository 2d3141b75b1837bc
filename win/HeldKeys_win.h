// The keys' modifiers held now, as the program counts them everywhere (Hotkey::Modifiers).
#pragma once

#include <windows.h>

#include "Hotkey.h"

namespace tes {

inline unsigned HeldModifiers() {
    unsigned held = 0;
    if (GetKeyState(VK_MENU) < 0) held |= Hotkey::kAlt;
    if (GetKeyState(VK_CONTROL) < 0) held |= Hotkey::kCtrl;
    if (GetKeyState(VK_SHIFT) < 0) held |= Hotkey::kShift;
    if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) held |= Hotkey::kWin;
    return held;
}

}  // namespace tes
