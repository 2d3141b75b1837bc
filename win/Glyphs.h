// The pictures of the tool bar's buttons, drawn at the button's size so that they stay sharp
// at any scaling.
#pragma once

#include <windows.h>

#include "Controls.h"

namespace tes {

struct GlyphStyle {
    bool enabled = true;
    int image = 0;  // the two-state buttons' picture (Images), the reformatting button's width
    UINT dpi = 96;
    HFONT font = nullptr;  // the window's own font, for its face
};

void DrawGlyph(HDC dc, const RECT& area, Control button, const GlyphStyle& style);

}  // namespace tes
