#include "LinkLabel_win.h"

#include "Guarded_win.h"
#include "Handles.h"
#include "SystemLibrary_win.h"
#include "Win32Text.h"

namespace tes {

namespace {

// How far the text stands right of its shadow and below it, in pixels.
constexpr int kShadow = 1;

LinkLabel::Opener& CurrentOpener() {
    static LinkLabel::Opener opener;
    return opener;
}

// The shell's document opening, from the system folder, loaded at the first click.
void ShellOpen(HWND owner, const std::wstring& address, int show) {
    using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const auto execute = SystemFunction<ShellExecuteFn>(L"shell32.dll", "ShellExecuteW");
    if (execute) execute(owner, nullptr, address.c_str(), L"", L"", show);
}

LinkLabelStyle* StyleOf(HWND hwnd) { return reinterpret_cast<LinkLabelStyle*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

Rect RectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT SystemRect(const Rect& b) { return {b.left, b.top, b.right, b.bottom}; }

// Draws (or with DT_CALCRECT measures) the caption and its shadow into the rectangle, which
// becomes the room that both take.
void DrawLinkText(HWND hwnd, HDC dc, RECT& rect, UINT flags) {
    const LinkLabelStyle& style = *StyleOf(hwnd);
    std::wstring text = WindowText(hwnd);
    // An empty caption still measures one line.
    if ((flags & DT_CALCRECT) && (text.empty() || text == L"&")) text += L' ';

    const Selection font(dc, style.font ? style.font : GetStockObject(DEFAULT_GUI_FONT));
    const ShadowPlaces places = PlaceShadow(RectOf(rect), kShadow);
    RECT shadow = SystemRect(places.shadow), front = SystemRect(places.text);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style.shadow);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow, flags);
    SetTextColor(dc, style.color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &front, flags);
    rect = SystemRect(ShadowPlaces{RectOf(front), RectOf(shadow)}.Union());
}

void Paint(HWND hwnd) {
    const Painting painting(hwnd);
    const HDC dc = painting.Get();
    RECT client;
    GetClientRect(hwnd, &client);
    // The parent's background goes under the text: this label is a window of its own, which
    // nothing else paints.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    RECT text{client.left + 1, client.top, client.right - 1, client.bottom};
    DrawLinkText(hwnd, dc, text, DT_EXPANDTABS);
    // The focus cue, once the keyboard is used.
    if (GetFocus() == hwnd && !(SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) DrawFocusRect(dc, &client);
}

void FitToText(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT measured{1, 1, client.right - 1, client.bottom - 1};
    DrawLinkText(hwnd, WindowDC(nullptr).Get(), measured, DT_EXPANDTABS | DT_CALCRECT);
    RECT bounds;
    GetWindowRect(hwnd, &bounds);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&bounds), 2);
    const Rect fitted = tes::FitToText(RectOf(bounds), RectOf(measured));
    SetWindowPos(hwnd, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FollowLink(HWND label) {
    const std::wstring address = Wide(StyleOf(label)->address);
    const HWND owner = GetAncestor(label, GA_ROOTOWNER);
    if (CurrentOpener()) {
        CurrentOpener()(owner, address, SW_SHOWNOACTIVATE);
    } else {
        ShellOpen(owner, address, SW_SHOWNOACTIVATE);
    }
}

LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LinkLabelStyle* style = StyleOf(hwnd);
    switch (message) {
    case WM_NCDESTROY:
        delete style;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    case WM_PAINT:
        if (style) {
            Paint(hwnd);
            return 0;
        }
        break;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: {
        // Like a label: the accelerator of its caption ("&x") gives the focus to the control
        // that follows it in the dialog. A link that the keyboard reaches takes Enter.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (style && !style->address.empty() && key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            return DLGC_STATIC | DLGC_WANTMESSAGE;
        return DLGC_STATIC;
    }
    case WM_KEYDOWN:
        // Space or Enter follows the link that has the focus.
        if (style && !style->address.empty() && (wParam == VK_SPACE || wParam == VK_RETURN)) {
            FollowLink(hwnd);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE: InvalidateRect(hwnd, nullptr, TRUE); break;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        if (style) {
            InvalidateRect(hwnd, nullptr, TRUE);
            FitToText(hwnd);
        }
        return result;
    }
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
        if (style) FollowLink(hwnd);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void LinkLabel::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

void LinkLabel::SetColours(HWND label, COLORREF color, COLORREF shadow) {
    if (LinkLabelStyle* style = StyleOf(label)) {
        style->color = color;
        style->shadow = shadow;
        InvalidateRect(label, nullptr, TRUE);
    }
}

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
    // A link is reached by Tab; a plain label is not.
    const DWORD tabStop = style.address.empty() ? 0 : WS_TABSTOP;
    const HWND label = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | tabStop, x, y, width, height, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!label) return nullptr;
    SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new LinkLabelStyle(style)));
    SetWindowTextW(label, caption.c_str());  // fits the label to its caption
    return label;
}

}  // namespace tes
