// The link label: a caption drawn with a shadow, in another colour while the mouse is over it,
// that opens its address through the shell when clicked.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Link.h"

namespace tes {

enum class TextLayout { Top, Center, Bottom };

struct LinkLabelStyle {
    Alignment alignment = Alignment::Left;
    bool autoSize = true;
    TextLayout layout = TextLayout::Top;
    COLORREF shadowColor = GetSysColor(COLOR_BTNHIGHLIGHT);
    int shadowSize = 1;
    ShadowPosition shadowPos = ShadowPosition::LeftTop;
    bool showAccelChar = true;
    bool transparent = true;
    bool wordWrap = false;
    COLORREF color = RGB(0, 0, 0);  // the font's colour
    COLORREF linkColor = RGB(0, 0, 255);
    HFONT font = nullptr;
    LinkTarget target;
    std::function<void()> onClick;
};

class LinkLabel {
public:
    // What opens a link: the shell, from the system folder, unless replaced (by the tests).
    // Gives the shell's result: above 32 when it worked.
    using Opener = std::function<INT_PTR(HWND owner, const std::wstring& target, int show)>;
    static void SetOpener(Opener opener);

    // A label at (x, y) of the parent, sized to its caption when auto-sized.
    static HWND Create(HWND parent, int id, int x, int y, int width, int height, const std::wstring& caption,
                       const LinkLabelStyle& style);
    // The shell's result of the last click's link, 0 when nothing was opened.
    static INT_PTR FollowLink(HWND label);

    static constexpr const wchar_t* kClassName = L"TASLink";
};

}  // namespace tes
