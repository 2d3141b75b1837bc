// The colours that the window and its dialogs draw with, chosen from the system's colours and
// the user's choice of scheme: the system's light colours with a few accents, dark colours of
// the program's own, or a high-contrast scheme's colours alone. No Windows header: the Windows
// layer reads the system's colours and the scheme, and converts the palette's colours.
#pragma once

#include <cstdint>

namespace tes {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The system's colours that the palette draws on, by what they colour.
struct SystemColours {
    Rgb face;           // a button's face, a dialog's background
    Rgb text;           // a button's text
    Rgb grayText;       // disabled text
    Rgb window;         // an edit field's background
    Rgb windowText;     // an edit field's text
    Rgb highlight;      // a selected item's background
    Rgb highlightText;  // a selected item's text
    Rgb light;          // the light edge of a raised bevel
    Rgb shadow;         // the dark edge of a raised bevel
    Rgb hotLight;       // a link
};

// High contrast wins over the dark mode.
enum class Scheme { Light, Dark, HighContrast };
constexpr Scheme SchemeOf(bool highContrast, bool dark) {
    return highContrast ? Scheme::HighContrast : dark ? Scheme::Dark : Scheme::Light;
}

struct Palette {
    Scheme scheme = Scheme::Light;
    Rgb face;           // the tool bar's panel, the buttons, the status bar, the dialogs
    Rgb text;           // labels, the pictures' strokes
    Rgb dim;            // the pictures' secondary text and lines
    Rgb disabled;       // a disabled button's picture
    Rgb accent;         // the pictures' blue, the About box's logo
    Rgb heading;        // the settings group's caption
    Rgb link;           // the About box's web address
    Rgb linkShadow;     // the light shadow under it
    Rgb paper;          // the preview's and the edit fields' background; the small windows in the pictures
    Rgb paperText;      // the preview's and the edit fields' text
    Rgb light, shadow;  // the edges of the bevels and the etched lines
    Rgb pressedFace;    // a pressed button, a two-state button lowered (besides its bevel)
    Rgb pressedText;
    Rgb focus;          // the keyboard focus rectangle's dots

    bool operator==(const Palette&) const = default;
};

// The palette of a scheme. Light takes the system's colours, and keeps an accent only where it
// stands out from the face at least as the least contrast allows; Dark has colours of its own,
// each readable on its background; HighContrast takes the system's colours only.
Palette ChoosePalette(Scheme scheme, const SystemColours& system);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white), as the
// accessibility guidelines compute it from their relative luminances.
double ContrastRatio(Rgb a, Rgb b);
// The least contrast ratio of the palette's texts against their backgrounds.
inline constexpr double kLeastContrast = 4.5;

// The colour a share of the way from one colour to another (0: from, 1: to).
Rgb Mix(Rgb from, Rgb to, double share);
// The colour nearest to the background, at least that share of the way from it to the ink,
// whose contrast against the background is at least the least contrast; the ink itself when
// none nearer has it.
Rgb Readable(Rgb background, Rgb ink, double share);

}  // namespace tes
