/*
 * Chooses the colours of the window for a scheme, and measures contrast so that text stays
 * legible. The light scheme follows the system's colours and adds fixed blues, each dropped for
 * the text colour where it is too close to the face. The dark scheme uses its own constants alone,
 * and high contrast the system's colours alone. Readable finds the secondary shade by stepping Mix
 * towards the ink until ContrastRatio is high enough.
 */
#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace tes {

namespace {

// A channel's share of light, from its gamma-encoded value.
double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// The accent where it stands out from the face, the text colour where it does not.
Rgb Accent(Rgb accent, const SystemColours& system) {
    return ContrastRatio(accent, system.face) >= kLeastContrast ? accent : system.text;
}

constexpr Rgb kBlue{0, 84, 190};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kLinkBlue{0, 0, 255};

// The dark scheme's own colours.
constexpr Rgb kDarkFace{32, 32, 32};
constexpr Rgb kDarkText{242, 242, 242};
constexpr Rgb kDarkDisabled{132, 132, 132};
constexpr Rgb kDarkAccent{100, 170, 255};
constexpr Rgb kDarkHeading{140, 185, 255};
constexpr Rgb kDarkLink{120, 180, 255};
constexpr Rgb kDarkPaper{20, 20, 20};
constexpr Rgb kDarkPaperText{235, 235, 235};
constexpr Rgb kDarkLight{76, 76, 76};
constexpr Rgb kDarkShadow{8, 8, 8};
constexpr Rgb kDarkPressed{52, 52, 52};

// How far from the face towards the text the pictures' secondary strokes stand, at least.
constexpr double kDimShare = 0.55;

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour is always on top, so the order of the arguments does not matter. Equal
    // colours give 1, black and white 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb Mix(Rgb from, Rgb to, double share) {
    // Keeps the result between the two channels, so that it fits a byte: from 0 to 255, a share of
    // 0.55 gives 140.25, rounded to 140.
    share = std::clamp(share, 0.0, 1.0);
    auto channel = [&](std::uint8_t f, std::uint8_t t) {
        return static_cast<std::uint8_t>(std::lround(f + (t - f) * share));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

Rgb Readable(Rgb background, Rgb ink, double share) {
    // Whole percents, from the share upwards. The small subtraction absorbs floating-point error:
    // 0.55 * 100 comes out just above 55, and would otherwise round up to 56.
    for (int step = static_cast<int>(std::ceil(share * 100 - 1e-9)); step < 100; ++step) {
        const Rgb c = Mix(background, ink, step / 100.0);
        if (ContrastRatio(c, background) >= kLeastContrast) return c;
    }
    // No mixture was far enough from the background; the full ink is the furthest this can go,
    // even if its own contrast falls short.
    return ink;
}

Palette ChoosePalette(Scheme scheme, const SystemColours& system) {
    Palette p;
    p.scheme = scheme;
    switch (scheme) {
    case Scheme::Light:
        p.face = system.face;
        p.text = system.text;
        p.dim = Readable(system.face, system.text, kDimShare);
        p.disabled = system.grayText;
        p.accent = Accent(kBlue, system);
        p.heading = Accent(kNavy, system);
        p.link = Accent(kLinkBlue, system);
        p.linkShadow = system.light;
        p.paper = system.window;
        p.paperText = system.windowText;
        p.light = system.light;
        p.shadow = system.shadow;
        p.pressedFace = system.face;
        p.pressedText = system.text;
        p.focus = system.text;
        break;
    case Scheme::Dark:
        p.face = kDarkFace;
        p.text = kDarkText;
        // Measured against the pressed face because it is the lighter of the two, and so the
        // harder one for light strokes to stand out from.
        p.dim = Readable(kDarkPressed, kDarkText, kDimShare);  // readable on the darker face too
        p.disabled = kDarkDisabled;
        p.accent = kDarkAccent;
        p.heading = kDarkHeading;
        p.link = kDarkLink;
        p.linkShadow = kDarkShadow;
        p.paper = kDarkPaper;
        p.paperText = kDarkPaperText;
        p.light = kDarkLight;
        p.shadow = kDarkShadow;
        p.pressedFace = kDarkPressed;
        p.pressedText = kDarkText;
        p.focus = kDarkText;
        break;
    case Scheme::HighContrast:
        // The scheme's colours and no others: no shade between two of them, no accent.
        p.face = system.face;
        p.text = system.text;
        p.dim = system.text;
        p.disabled = system.grayText;
        p.accent = system.text;
        p.heading = system.text;
        p.link = system.hotLight;
        // The same colour as the face, so that the shadow does not show on it.
        p.linkShadow = system.face;
        p.paper = system.window;
        p.paperText = system.windowText;
        p.light = system.text;
        p.shadow = system.text;
        p.pressedFace = system.highlight;
        p.pressedText = system.highlightText;
        p.focus = system.text;
        break;
    }
    return p;
}

}  // namespace tes
