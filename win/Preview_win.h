// The main window's preview: a read-only rich-text control that shows the clipboard's text as
// it is, lines unwrapped. A new text is streamed into a second control, hidden behind the shown
// one, a piece at each turn of the message loop, so that the window answers while a long text
// loads; once whole there, that control takes the shown one's place. Each control tells the
// accessibility layer what it is.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Accessible_win.h"
#include "Palette.h"
#include "Text.h"

namespace tes {

// Loads the rich-text control's library from the system's folder only. False when it cannot.
bool LoadRichEdit();

class PreviewPane {
public:
    // What it needs of the main window: its handle (set once it is created), the control's id,
    // its colours and font, and the place that it takes in the window's client area.
    struct Host {
        HWND& window;
        UINT id;
        const Palette& palette;
        std::function<HFONT()> font;
        std::function<RECT()> place;
    };
    explicit PreviewPane(Host host) : host_(std::move(host)) {}
    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

    // The control shown; none until the preview is first needed.
    HWND Window() const { return shown_; }
    // Shows it, made at the first need, or hides it.
    void Show(bool shown);
    // Loads the text, unless the preview holds it already (the clipboard's content announced
    // again); empties it.
    void Load(const Text& text);
    void Clear() { Replace(Text()); }
    // The font, the colours or the window's size changed: each control follows.
    void FollowFont();
    void FollowColours(bool dark);
    void Place();
    // The system's colours changed: the control draws its scroll bars in them.
    void PassOn(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's timer message when it is the loading's: true then.
    bool HandleTimer(WPARAM timer);

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR);
    static std::optional<AccessibleFacts> Describe(HWND preview);
    HWND Create();
    void Colour(HWND edit);
    void Replace(const Text& text);
    void StreamPiece();

    Host host_;
    HWND shown_ = nullptr;
    bool visible_ = false;  // as the logic set it, whether or not the window is shown yet
    Text loaded_;           // the text, as loaded
    // The text being streamed into the hidden control.
    struct Loading {
        HWND edit = nullptr;
        std::u16string text;
        std::size_t streamed = 0;
    } loading_;
};

}  // namespace tes
