// The palette in use, read from the system: its colours, whether a high-contrast scheme is on,
// and whether the user chose dark colours for programs; the title bar to match; and what the
// dialogs give their controls to draw with.
#pragma once

#include <windows.h>

#include "Handles.h"
#include "Palette.h"

namespace tes {

inline COLORREF Ref(Rgb c) { return RGB(c.r, c.g, c.b); }

SystemColours ReadSystemColours();
bool HighContrastOn();
// The user chose dark colours for programs: AppsUseLightTheme is 0 in the current user's
// personalisation settings.
bool AppsUseDarkMode();
// The palette of the scheme in force, high contrast before dark.
Palette CurrentPalette();

// Asks the system to draw the window's title bar dark, or light again. Where the system cannot
// (before Windows 10, or without its window manager) nothing changes.
void UseDarkTitleBar(HWND window, bool dark);

// Gives a control (the preview's scroll bars and frame) the system's dark look, or its usual
// look again, where the system has one.
void UseDarkControls(HWND control, bool dark);

// A one-pixel bevel around the rectangle in the palette's edge colours: raised (light at the
// top and left) or sunken; and an etched line along one side of a rectangle (a dark line and
// a light one beside it).
void DrawBevel(HDC dc, const RECT& r, bool raised, const Palette& palette);
enum class Side { Left, Top };
void DrawEtched(HDC dc, const RECT& r, Side side, const Palette& palette);

// The keyboard focus cue along the rectangle: dots every other pixel, as the system's, as
// thick as the system's, in that colour whatever lies under them.
void DrawFocusCue(HDC dc, const RECT& r, Rgb dots);

// True for the messages that tell of a change of the colours or of the scheme: the system's
// colours, a high-contrast scheme on or off, the dark mode.
bool ColoursMayHaveChanged(UINT message);

// A solid brush of the palette's colour, made anew when the colour changes.
class SolidBrush {
public:
    HBRUSH Get(Rgb colour) {
        if (!brush_ || colour != colour_) {
            brush_.Reset(CreateSolidBrush(Ref(colour)));
            colour_ = colour;
        }
        return brush_.Get();
    }

private:
    OwnedGdi<HBRUSH> brush_;
    Rgb colour_;
};

// A dialog's colours: its background and its controls' (WM_CTLCOLOR...), the title bar, and
// a repaint of all when the system's colours or scheme change.
class DialogColours {
public:
    const Palette& Colours() const { return palette_; }
    // Reads the palette in force and gives it to the dialog's title bar.
    void Apply(HWND dialog);
    // After a change of colours or of the scheme: applied again, the dialog and its controls
    // repainted.
    void Refresh(HWND dialog);
    // The brush for a WM_CTLCOLOR... message, its device context's colours set; null for
    // another message. Labels and check boxes take the ink given.
    HBRUSH ControlColour(UINT message, HDC dc, Rgb labelInk);
    HBRUSH Face() { return face_.Get(palette_.face); }

private:
    Palette palette_;
    SolidBrush face_, paper_;
};

}  // namespace tes
