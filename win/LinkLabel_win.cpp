#include "LinkLabel_win.h"

#include <memory>

#include "Guarded_win.h"
#include "Handles.h"
#include "SystemLibrary_win.h"
#include "Win32Text.h"

namespace tes {

namespace {

LinkLabel::Opener& CurrentOpener() {
    static LinkLabel::Opener opener;
    return opener;
}

// The shell's document opening, from the system folder, loaded at the first click.
INT_PTR ShellOpen(HWND owner, const std::wstring& target, int show) {
    using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const auto execute = SystemFunction<ShellExecuteFn>(L"shell32.dll", "ShellExecuteW");
    if (!execute) return 0;
    return reinterpret_cast<INT_PTR>(execute(owner, nullptr, target.c_str(), L"", L"", show));
}

struct State {
    LinkLabelStyle style;
    COLORREF savedColor;
    bool mouseOver = false;
};

State* StateOf(HWND hwnd) { return reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

Box ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const Box& b) { return {b.left, b.top, b.right, b.bottom}; }

// Draws (or with DT_CALCRECT measures) the caption and its shadow into the rectangle, which
// becomes the room that both take.
int DrawLinkText(HWND hwnd, HDC dc, RECT& rect, UINT flags) {
    State& state = *StateOf(hwnd);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    // An empty caption still measures one line.
    if ((flags & DT_CALCRECT) && (text.empty() || (state.style.showAccelChar && text == L"&"))) text += L' ';
    if (!state.style.showAccelChar) flags |= DT_NOPREFIX;

    COLORREF textColor = state.style.color;
    COLORREF shadowColor = state.style.shadowColor;
    int d = state.style.shadowSize;
    ShadowPosition position = state.style.shadowPos;
    if (!IsWindowEnabled(hwnd)) {
        textColor = GetSysColor(COLOR_GRAYTEXT);
        shadowColor = GetSysColor(COLOR_BTNHIGHLIGHT);
        if (d == 0) {
            d = 1;
            position = ShadowPosition::RightBottom;
        }
    }
    const Selection font(dc, state.style.font ? state.style.font : GetStockObject(DEFAULT_GUI_FONT));
    const ShadowPlaces places = PlaceShadow(ToBox(rect), position, d);
    RECT shadow = ToRect(places.shadow), front = ToRect(places.text);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, shadowColor);
    const int height = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow, flags);
    SetTextColor(dc, textColor);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &front, flags);
    rect = ToRect(ShadowPlaces{ToBox(front), ToBox(shadow)}.Union());
    return height > 0 ? height + d : height;
}

UINT Flags(const LinkLabelStyle& style) {
    UINT flags = DT_EXPANDTABS | (style.wordWrap ? DT_WORDBREAK : 0u);
    switch (style.alignment) {
    case Alignment::Left: flags |= DT_LEFT; break;
    case Alignment::Right: flags |= DT_RIGHT; break;
    case Alignment::Center: flags |= DT_CENTER; break;
    }
    return flags;
}

void Paint(HWND hwnd) {
    State& state = *StateOf(hwnd);
    const Painting painting(hwnd);
    const HDC dc = painting.Get();
    RECT client;
    GetClientRect(hwnd, &client);
    // Transparent or not, the parent's background goes under the text: this label is a window
    // of its own, which nothing else paints.
    const HWND parent = GetParent(hwnd);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(state.style.transparent ? COLOR_BTNFACE : COLOR_WINDOW));
    RECT text{client.left + 1, client.top, client.right - 1, client.bottom};
    const UINT flags = Flags(state.style);
    if (state.style.layout != TextLayout::Top) {
        RECT measured = text;
        DrawLinkText(hwnd, dc, measured, flags | DT_CALCRECT);
        const int room = client.bottom - measured.bottom;
        const int down = state.style.layout == TextLayout::Bottom ? room : room / 2;
        text = {client.left, measured.top + down, client.right, measured.bottom + down};
    }
    DrawLinkText(hwnd, dc, text, flags);
}

void FitToText(HWND hwnd) {
    State& state = *StateOf(hwnd);
    if (!state.style.autoSize) return;
    RECT client;
    GetClientRect(hwnd, &client);
    RECT measured{1, 1, client.right - 1, client.bottom - 1};
    DrawLinkText(hwnd, WindowDC(nullptr).Get(), measured,
                 DT_EXPANDTABS | DT_CALCRECT | (state.style.wordWrap ? DT_WORDBREAK : 0u));
    RECT bounds;
    GetWindowRect(hwnd, &bounds);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&bounds), 2);
    const Box fitted = tes::FitToText(ToBox(bounds), ToBox(measured), state.style.alignment);
    SetWindowPos(hwnd, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = StateOf(hwnd);
    switch (message) {
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    case WM_PAINT:
        if (state) {
            Paint(hwnd);
            return 0;
        }
        break;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE:
        // Like a label: the accelerator of its caption ("&x") gives the focus to the control
        // that follows it in the dialog.
        return DLGC_STATIC;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        if (state) {
            InvalidateRect(hwnd, nullptr, TRUE);
            FitToText(hwnd);
        }
        return result;
    }
    case WM_MOUSEMOVE:
        if (state && !state->mouseOver) {
            state->mouseOver = true;
            state->savedColor = state->style.color;
            state->style.color = state->style.linkColor;
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        break;
    case WM_MOUSELEAVE:
        if (state && state->mouseOver) {
            state->mouseOver = false;
            state->style.color = state->savedColor;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        break;
    case WM_SETCURSOR: {
        // The parent first (it shows the hints), then the link cursor from the resources.
        if (SendMessageW(GetParent(hwnd), WM_SETCURSOR, wParam, lParam)) return TRUE;
        static const HCURSOR hand = LoadCursorW(GetModuleHandleW(nullptr), L"CURSEUR1");
        if (hand) {
            SetCursor(hand);
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONUP:
        if (state) {
            if (state->style.onClick) state->style.onClick();
            LinkLabel::FollowLink(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void LinkLabel::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

HWND LinkLabel::Create(HWND parent, int id, int x, int y, int width, int height, const std::wstring& caption,
                       const LinkLabelStyle& style) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Guarded<Procedure>;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    const HWND label = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!label) return nullptr;
    auto* state = new State{style, style.color, false};
    SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    SetWindowTextW(label, caption.c_str());  // fits the label to its caption
    return label;
}

INT_PTR LinkLabel::FollowLink(HWND label) {
    State* state = StateOf(label);
    if (!state) return 0;
    const auto link = LinkOf(state->style.target);
    if (!link) return 0;
    const std::wstring target = Wide(*link);
    const HWND owner = GetAncestor(label, GA_ROOTOWNER);
    return CurrentOpener() ? CurrentOpener()(owner, target, SW_SHOWNOACTIVATE) : ShellOpen(owner, target, SW_SHOWNOACTIVATE);
}

}  // namespace tes
