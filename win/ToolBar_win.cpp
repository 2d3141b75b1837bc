#include "ToolBar_win.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <string>
#include <utility>

#include "Glyphs.h"
#include "Guarded_win.h"
#include "Handles.h"
#include "PressButton_win.h"
#include "Win32Text.h"

namespace tes {

namespace {

constexpr wchar_t kPanelClass[] = L"TesPanel";

}  // namespace

int ToolBar::Scale(int designPixels) const { return MulDiv(designPixels, static_cast<int>(host_.dpi()), 96); }

void ToolBar::Create() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(host_.window, GWLP_HINSTANCE));
    RegisterChildClass<PanelProcedure>(instance, kPanelClass);
    panel_ = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 0, 0, 0, 0,
                             host_.window, nullptr, instance, this);
    for (const ControlDesign& design : kControls) {
        if (design.kind != ControlKind::FlatButton && design.kind != ControlKind::TwoStateButton) continue;
        // Its text is its name, which some readers take from it; an owner-drawn button never
        // draws it.
        const HWND button = CreateWindowExW(
            0, L"BUTTON", Wide(design.label).c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, panel_,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(host_.commandId(design.control))), instance, nullptr);
        Subclass<ButtonProcedure>(button, this);
        buttons_[static_cast<std::size_t>(design.control)] = button;
    }
    EnableWindow(Button(Control::Undo), FALSE);  // until the first snapshot
    CreateTooltips();
}

void ToolBar::Destroy() {
    if (tooltip_) DestroyWindow(std::exchange(tooltip_, nullptr));
}

void ToolBar::CreateTooltips() {
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    // Owned by no window: under Wine a window that owns a popup in front of all others cannot
    // be put in front of all others itself. It goes with the window (Destroy).
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(host_.window, GWLP_HINSTANCE)), nullptr);
    if (!tooltip_) return;  // the hints in the status bar remain
    for (const ControlDesign& design : kControls) {
        const HWND button = Button(design.control);
        if (!button || !IsToolBarButton(design.control)) continue;
        std::wstring text = Wide(TooltipOf(design.control));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = panel_;
        tool.uId = reinterpret_cast<UINT_PTR>(button);
        tool.lpszText = text.data();  // copied by the tooltip
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::optional<Control> ToolBar::ButtonOf(HWND window) const {
    if (!window) return std::nullopt;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i] == window) return static_cast<Control>(i);
    }
    return std::nullopt;
}

void ToolBar::Place(int width) {
    MoveWindow(panel_, 0, 0, width, Scale(kPanelHeight), TRUE);
    for (const ControlDesign& design : kControls) {
        if (const HWND hwnd = Button(design.control)) {
            MoveWindow(hwnd, Scale(design.left), Scale(design.top), Scale(design.width), Scale(design.height), TRUE);
        }
    }
}

void ToolBar::SetLowered(Control button, bool lowered) {
    const bool changed = std::exchange(lowered_[static_cast<std::size_t>(button)], lowered) != lowered;
    InvalidateRect(Button(button), nullptr, FALSE);
    if (changed) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Button(button), OBJID_CLIENT, CHILDID_SELF);
}

void ToolBar::SetImage(Control button, int image) {
    image_[static_cast<std::size_t>(button)] = image;
    InvalidateRect(Button(button), nullptr, FALSE);
}

bool ToolBar::On(Control button) const {
    if (button == Control::Font) return host_.fixedFont();
    return lowered_[static_cast<std::size_t>(button)];
}

std::optional<Control> ToolBar::Focused() const {
    const auto control = ButtonOf(GetFocus());
    if (control && IsToolBarButton(*control)) return control;
    return std::nullopt;
}

void ToolBar::Focus(Control from, int step) {
    constexpr int first = static_cast<int>(Control::Undo), last = static_cast<int>(Control::PreviewToggle);
    constexpr int count = last - first + 1;
    int at = static_cast<int>(from);
    for (int tries = 0; tries < count; ++tries) {
        at = first + ((at - first + step) % count + count) % count;
        const HWND hwnd = Button(static_cast<Control>(at));
        if (hwnd && IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) {
            keyboardButton_ = static_cast<Control>(at);
            SetFocus(hwnd);
            // The focus cue shows from now on.
            SendMessageW(host_.window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
            return;
        }
    }
}

void ToolBar::FocusLast() {
    Focus(keyboardButton_, 0);
    if (!Focused()) Focus(keyboardButton_, 1);
}

void ToolBar::Paint() {
    const Painting painting(panel_);
    const HDC dc = painting.Get();
    FillRect(dc, &painting.Area(), host_.face.Get(host_.palette.face));
    auto etched = [&](const LineDesign& line, Side side) {
        const RECT r{Scale(line.left), Scale(line.top), Scale(line.left + line.width), Scale(line.top + line.height)};
        DrawEtched(dc, r, side, host_.palette);
    };
    for (const LineDesign& line : kSeparators) etched(line, Side::Left);
    etched(kBevel1, Side::Top);
}

void ToolBar::DrawItem(const DRAWITEMSTRUCT& item) {
    const auto control = ButtonOf(item.hwndItem);
    if (!control) return;
    const Palette& palette = host_.palette;
    const bool enabled = !(item.itemState & ODS_DISABLED);
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool twoState = Design(*control).kind == ControlKind::TwoStateButton;
    const bool lowered = twoState && Lowered(*control);
    // A pressed or lowered button takes the scheme's pressed colours: the high-contrast
    // scheme's highlight, with all its picture in the highlight's text colour.
    const bool down = pressed || lowered;
    const Rgb face = down ? palette.pressedFace : palette.face;
    const bool highlighted = down && palette.scheme == Scheme::HighContrast;
    const Rgb ink = highlighted ? palette.pressedText : palette.text;
    RECT r = item.rcItem;
    {
        const OwnedGdi<HBRUSH> brush(CreateSolidBrush(Ref(face)));
        FillRect(item.hDC, &r, brush.Get());
    }
    GlyphStyle style;
    style.enabled = enabled;
    style.image = Image(*control);
    style.dpi = host_.dpi();
    style.font = host_.font();
    style.inks = {.text = Ref(ink),
                  .dim = Ref(highlighted ? ink : palette.dim),
                  .accent = Ref(highlighted ? ink : palette.accent),
                  .disabled = Ref(palette.disabled),
                  .paper = Ref(palette.paper),
                  .face = Ref(face)};
    RECT glyph = r;
    if (down) OffsetRect(&glyph, 1, 1);
    DrawGlyph(item.hDC, glyph, *control, style);
    // Flat buttons show a bevel only under the mouse or while pressed; the two-state ones
    // always, raised or lowered after their setting.
    if (twoState || pressed || (hot_ == item.hwndItem && enabled)) DrawBevel(item.hDC, r, !down, palette);
    // The keyboard focus, unless the system hides it until the keyboard is used.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT cue = r;
        InflateRect(&cue, -Scale(3), -Scale(3));
        DrawFocusCue(item.hDC, cue, highlighted ? ink : palette.focus);
    }
}

std::optional<AccessibleFacts> ToolBar::Describe(HWND button) {
    // The panel's own object is the tool bar.
    const auto* self = ObjectOf<const ToolBar>(GetParent(button));
    if (!IsWindow(button) || !self) return std::nullopt;
    const auto control = self->ButtonOf(button);
    if (!control) return std::nullopt;
    const ControlDesign& design = Design(*control);
    const bool check = design.role == Role::CheckButton;
    const bool on = check && self->On(*control);
    AccessibleFacts facts;
    facts.name = Wide(design.label);
    facts.role = check ? ROLE_SYSTEM_CHECKBUTTON : ROLE_SYSTEM_PUSHBUTTON;
    facts.shortcut = Wide(design.shortcut.text);
    facts.defaultAction = Wide(DefaultActionOf(*control, on));
    (on ? facts.statesOn : facts.statesOff) |= STATE_SYSTEM_CHECKED;
    (IsWindowEnabled(button) ? facts.statesOff : facts.statesOn) |= STATE_SYSTEM_UNAVAILABLE;
    return facts;
}

LRESULT ToolBar::PanelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = ObjectOf<ToolBar>(hwnd, message, lParam);
    if (self && self->host_.window) {
        switch (message) {
        case WM_PAINT: self->Paint(); return 0;
        // The buttons' news goes to the main window.
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_CONTEXTMENU: return SendMessageW(self->host_.window, message, wParam, lParam);
        default: break;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT ToolBar::ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR serving) {
    auto* self = Serving<ToolBar>(serving);
    switch (message) {
    case WM_GETOBJECT:
        if (AsksForClient(lParam)) {
            if (const LRESULT object = AnswerClientObject(hwnd, wParam, &Describe)) return object;
        }
        break;
    case WM_MOUSEMOVE:
        TrackPress(hwnd, message, lParam);
        // A flat button shows its bevel while the mouse is over it.
        if (self->hot_ != hwnd) {
            if (self->hot_) InvalidateRect(self->hot_, nullptr, FALSE);
            self->hot_ = hwnd;
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        break;
    case WM_MOUSELEAVE:
        if (self->hot_ == hwnd) self->hot_ = nullptr;
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        // A click never takes the keyboard focus.
        if (TrackPress(hwnd, message, lParam)) return 0;
        break;
    case WM_RBUTTONUP: {
        // The context menu, also on a disabled-looking flat button.
        POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &where);
        self->host_.contextMenu(hwnd, MAKELPARAM(where.x, where.y));
        return 0;
    }
    default: break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace tes
