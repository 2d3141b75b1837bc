// The main window's status bar: one line of text in the window's font, over the face colour
// with an etched line at its top. It says the hints and what has just happened; the
// accessibility layer reads it as a status bar, and hears each announcement as a live region.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Accessible_win.h"
#include "Colours_win.h"
#include "Palette.h"

namespace tes {

class StatusBar {
public:
    // What it is drawn with: the main window's colours, brush and font, and its scaling.
    struct Look {
        const Palette& palette;
        SolidBrush& face;
        std::function<HFONT()> font;
        std::function<int(int)> scale;
    };
    explicit StatusBar(Look look) : look_(std::move(look)) {}
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    // The bar, at the bottom of the parent once placed.
    void Create(HWND parent);
    HWND Window() const { return window_; }
    // As high as a line of the font and a margin; drawn anew in it.
    void FollowFont(HWND parent);
    int Height() const { return height_; }
    // The parent's client area is this wide and high: the bar takes its bottom.
    void Place(int width, int bottom);

    // Shows the text at once (before a long read of the clipboard, say).
    void SetText(std::string_view text);
    // The same, and the accessibility layer hears it even when it says what it said before:
    // this is another event.
    void Announce(std::string_view text);
    const std::wstring& Text() const { return text_; }

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static std::optional<AccessibleFacts> Describe(HWND status);
    void Paint();

    Look look_;
    HWND window_ = nullptr;
    int height_ = 0;
    std::wstring text_;
};

}  // namespace tes
