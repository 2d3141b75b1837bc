// The link label: a caption drawn over a light shadow, sized to it, that opens its address
// through the shell when clicked.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Link.h"

namespace tes {

struct LinkLabelStyle {
    HFONT font = nullptr;  // the system's dialog font when none
    COLORREF color = RGB(0, 0, 255);
    COLORREF shadow = RGB(255, 255, 255);
    std::string address;  // what a click opens (UTF-8)
};

class LinkLabel {
public:
    // What opens a link: the shell, from the system folder, unless replaced (by the tests).
    using Opener = std::function<void(HWND owner, const std::wstring& address, int show)>;
    static void SetOpener(Opener opener);

    // A label at (x, y) of the parent, sized to its caption, and again whenever the caption
    // changes.
    static HWND Create(HWND parent, int id, int x, int y, int width, int height, const std::wstring& caption,
                       const LinkLabelStyle& style);
    // New colours for the caption and its shadow, after a change of the colour scheme.
    static void SetColours(HWND label, COLORREF color, COLORREF shadow);

    static constexpr const wchar_t* kClassName = L"TASLink";
};

}  // namespace tes
