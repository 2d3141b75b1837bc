// The main window's tool bar: a panel of owner-drawn buttons, flat or two-state, each with its
// picture, its tooltip and what it tells the accessibility layer; the keyboard moves between
// them. A click never takes the keyboard focus. The buttons' clicks, pictures and context menus
// go to the main window.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <optional>

#include "Accessible_win.h"
#include "Colours_win.h"
#include "Controls.h"
#include "Palette.h"

namespace tes {

class ToolBar {
public:
    // What it needs of the main window: its handle (set once it is created), its colours,
    // brush, font and scaling, the command id of a control, whether the preview shows the fixed
    // font (the font button's setting), and the context menu of a button (at a point of the
    // screen, or below the button for -1, -1).
    struct Host {
        HWND& window;
        const Palette& palette;
        SolidBrush& face;
        std::function<HFONT()> font;
        std::function<UINT()> dpi;
        std::function<UINT(Control)> commandId;
        std::function<bool()> fixedFont;
        std::function<void(HWND button, LPARAM where)> contextMenu;
    };
    explicit ToolBar(Host host) : host_(std::move(host)) {}
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    // The panel and its buttons, with their tooltips; the tooltips go with the window.
    void Create();
    void Destroy();
    HWND Panel() const { return panel_; }
    // A tool-bar button's window; the control of a button's window.
    HWND Button(Control control) const { return buttons_[static_cast<std::size_t>(control)]; }
    std::optional<Control> ButtonOf(HWND window) const;
    // Across the parent's client area, this wide.
    void Place(int width);

    // The buttons' states, as the logic sets them.
    void SetLowered(Control button, bool lowered);
    bool Lowered(Control button) const { return lowered_[static_cast<std::size_t>(button)]; }
    void SetImage(Control button, int image);
    int Image(Control button) const { return image_[static_cast<std::size_t>(button)]; }
    // A button's setting is on: a two-state button lowered, the font button with the fixed font.
    bool On(Control button) const;
    void DrawItem(const DRAWITEMSTRUCT& item);

    // The keyboard: the button that has the focus; the focus moved from a button by steps to the
    // next that can be pressed (round from the last to the first), or to the button that the
    // keyboard reached last.
    std::optional<Control> Focused() const;
    void Focus(Control from, int step);
    void FocusLast();

private:
    static LRESULT PanelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR serving);
    static std::optional<AccessibleFacts> Describe(HWND button);
    void CreateTooltips();
    void Paint();
    int Scale(int designPixels) const;

    Host host_;
    HWND panel_ = nullptr;
    HWND tooltip_ = nullptr;
    HWND hot_ = nullptr;  // the flat button under the mouse
    Control keyboardButton_ = Control::Undo;  // the button that the keyboard reached last
    std::array<HWND, kControlCount> buttons_{};
    std::array<bool, kControlCount> lowered_{};
    std::array<int, kControlCount> image_{};
};

}  // namespace tes
