/*
 * Reads the system's colours and its contrast and dark settings, makes one palette of them, and
 * applies it to title bars, controls and hand-drawn edges. CurrentPalette joins the three
 * readings; DialogColours keeps the result and answers the dialog's colour messages from it. Apply
 * has to run before those messages are answered, since the brushes and text colours come from the
 * stored palette. The drawing functions keep no state and take their colours from the caller.
 */
#include "Colours_win.h"

#include "Registry_win.h"
#include "SystemLibrary_win.h"

namespace tes {

namespace {

Rgb FromRef(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }
Rgb System(int index) { return FromRef(GetSysColor(index)); }

// The window manager's attribute for a dark title bar: its number since Windows 10 20H1, and
// before it.
constexpr DWORD kDarkTitleBar = 20;
constexpr DWORD kDarkTitleBarBefore20H1 = 19;

}  // namespace

SystemColours ReadSystemColours() {
    // The values are matched by position, so this order must follow that of SystemColours.
    return {System(COLOR_BTNFACE),   System(COLOR_BTNTEXT),       System(COLOR_GRAYTEXT),
            System(COLOR_WINDOW),    System(COLOR_WINDOWTEXT),    System(COLOR_HIGHLIGHT),
            System(COLOR_HIGHLIGHTTEXT), System(COLOR_BTNHIGHLIGHT), System(COLOR_BTNSHADOW),
            System(COLOR_HOTLIGHT)};
}

bool HighContrastOn() {
    HIGHCONTRASTW contrast{};
    // The system needs the structure's size before the call; if the call fails, high contrast
    // counts as off.
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

bool AppsUseDarkMode() {
    return RegReadInteger(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                          L"AppsUseLightTheme", 1) == 0;
}

Palette CurrentPalette() { return ChoosePalette(SchemeOf(HighContrastOn(), AppsUseDarkMode()), ReadSystemColours()); }

void UseDarkTitleBar(HWND window, bool dark) {
    using SetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    // Looked up on the first call only, and the result, even a null one, is kept for later calls.
    static const auto setAttribute = SystemFunction<SetAttributeFn>(L"dwmapi.dll", "DwmSetWindowAttribute");
    if (!setAttribute) return;
    // The attribute is read as a four-byte BOOL, so the one-byte bool can't be passed by its
    // address.
    const BOOL value = dark;
    // A system that refuses number 20 is tried with 19; if that fails too, the title bar stays as
    // it was.
    if (FAILED(setAttribute(window, kDarkTitleBar, &value, sizeof value))) {
        setAttribute(window, kDarkTitleBarBefore20H1, &value, sizeof value);
    }
}

void UseDarkControls(HWND control, bool dark) {
    using SetThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const auto setTheme = SystemFunction<SetThemeFn>(L"uxtheme.dll", "SetWindowTheme");
    if (setTheme) setTheme(control, dark ? L"DarkMode_Explorer" : nullptr, nullptr);
}

namespace {

void Fill(HDC dc, int left, int top, int right, int bottom, Rgb colour) {
    // Right and bottom are exclusive, so a one-pixel line runs from left to left + 1.
    const RECT r{left, top, right, bottom};
    const OwnedGdi<HBRUSH> brush(CreateSolidBrush(Ref(colour)));
    FillRect(dc, &r, brush.Get());
}

}  // namespace

void DrawBevel(HDC dc, const RECT& r, bool raised, const Palette& palette) {
    const Rgb topLeft = raised ? palette.light : palette.shadow;
    const Rgb bottomRight = raised ? palette.shadow : palette.light;
    // The light and dark edges share no pixel: in a rectangle 0,0 to 10,6 the top covers x 0 to 8
    // and the left y 0 to 4, which leaves corners (9,0) and (0,5) to the bottom and right edges.
    Fill(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    Fill(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

void DrawEtched(HDC dc, const RECT& r, Side side, const Palette& palette) {
    if (side == Side::Left) {
        Fill(dc, r.left, r.top, r.left + 1, r.bottom, palette.shadow);
        Fill(dc, r.left + 1, r.top, r.left + 2, r.bottom, palette.light);
    } else {
        Fill(dc, r.left, r.top, r.right, r.top + 1, palette.shadow);
        Fill(dc, r.left, r.top + 1, r.right, r.top + 2, palette.light);
    }
}

void DrawFocusCue(HDC dc, const RECT& r, Rgb dots) {
    // Drawn dot by dot: the system's DrawFocusRect inverts the pixels under its dots, or mixes
    // them with the device context's colours, after the system, which gives no sure colour.
    UINT across = 1, down = 1;
    SystemParametersInfoW(SPI_GETFOCUSBORDERWIDTH, 0, &across, 0);
    SystemParametersInfoW(SPI_GETFOCUSBORDERHEIGHT, 0, &down, 0);
    const COLORREF c = Ref(dots);
    // From 0 to 7 the dots fall on x 0, 2, 4 and 6; a thicker cue repeats the same x inwards,
    // giving short bars and not a chequered pattern.
    for (int x = r.left; x < r.right; x += 2) {
        for (int t = 0; t < static_cast<int>(down); ++t) {
            SetPixelV(dc, x, r.top + t, c);
            SetPixelV(dc, x, r.bottom - 1 - t, c);
        }
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        for (int t = 0; t < static_cast<int>(across); ++t) {
            SetPixelV(dc, r.left + t, y, c);
            SetPixelV(dc, r.right - 1 - t, y, c);
        }
    }
}

bool ColoursMayHaveChanged(UINT message) {
    // The dark mode's change comes as a setting change named "ImmersiveColorSet", a
    // high-contrast scheme's as SPI_SETHIGHCONTRAST: any setting change is looked at.
    return message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE || message == WM_THEMECHANGED;
}

void DialogColours::Apply(HWND dialog) {
    palette_ = CurrentPalette();
    UseDarkTitleBar(dialog, palette_.scheme == Scheme::Dark);
}

void DialogColours::Refresh(HWND dialog) {
    Apply(dialog);
    // Comes after Apply, because the repaint makes the controls ask for their colours again;
    // RDW_FRAME includes the borders outside the client area.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

HBRUSH DialogColours::ControlColour(UINT message, HDC dc, Rgb labelInk) {
    switch (message) {
    case WM_CTLCOLORDLG: return face_.Get(palette_.face);
    // Read-only and disabled edit boxes send this message too, so they get the face colour and not
    // the paper.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetTextColor(dc, Ref(labelInk));
        // Text is drawn on this background colour, so it must equal the brush's or each label
        // would show a box behind its letters.
        SetBkColor(dc, Ref(palette_.face));
        return face_.Get(palette_.face);
    case WM_CTLCOLOREDIT:
        SetTextColor(dc, Ref(palette_.paperText));
        SetBkColor(dc, Ref(palette_.paper));
        // The brush still belongs to paper_: the caller must not delete it, and it lasts until a
        // different colour is asked for.
        return paper_.Get(palette_.paper);
    default: return nullptr;
    }
}

}  // namespace tes
