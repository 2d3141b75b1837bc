// The pictures of the tool bar's buttons, drawn at the button's size so that they stay sharp
// at any scaling.
#pragma once

#include <windows.h>

#include "Controls.h"

namespace tes {

// The colours a picture is drawn in, from the palette in use and the button's state.
struct GlyphInks {
    COLORREF text = RGB(0, 0, 0);  // strokes and the text after
    COLORREF dim = RGB(0, 0, 0);   // the text before, secondary lines
    COLORREF accent = RGB(0, 0, 0);
    COLORREF disabled = RGB(0, 0, 0);  // every stroke of a disabled button
    COLORREF paper = RGB(0, 0, 0);     // the inside of the small windows and knobs
    COLORREF face = RGB(0, 0, 0);      // the button's face, under a disabled button's shapes
};

struct GlyphStyle {
    bool enabled = true;
    int image = 0;  // the two-state buttons' picture (Images), the reformatting button's width
    UINT dpi = 96;
    HFONT font = nullptr;  // the window's own font, for its face
    GlyphInks inks;
};

void DrawGlyph(HDC dc, const RECT& area, Control button, const GlyphStyle& style);

}  // namespace tes
