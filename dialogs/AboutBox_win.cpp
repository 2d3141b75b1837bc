/*
 * Shows a modal box with the program's icon, logo, version, author and a link. ShowAboutBox keeps
 * an AboutBox on its stack and starts a dialog without controls; BoxProc stores the object's
 * address at WM_INITDIALOG, and Init then creates the controls and sizes the window. Later
 * messages find the object through that address: Draw paints the icon and the logo, and cursor
 * messages feed the hint callback. The object owns the fonts, so they outlast the controls that
 * use them.
 */
#include "AboutBox_win.h"

#include <string>

#include "dialogs/LinkLabel_win.h"
#include "resources/resource.h"

namespace tes {

namespace {

// The first call measures, the second fills. The length is passed explicitly, so no terminator is
// counted; empty text gives an empty string.
std::wstring Wide(std::string_view utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// A font of the box, deleted with it.
class Font {
public:
    Font(const wchar_t* face, int height, int weight) {
        LOGFONTW font{};
        // Negative, the height is that of the characters; positive, it would be that of the whole
        // cell.
        font.lfHeight = -height;
        font.lfWeight = weight;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfQuality = CLEARTYPE_QUALITY;
        lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
        font_ = CreateFontIndirectW(&font);
    }
    ~Font() {
        if (font_) DeleteObject(font_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT Get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

struct AboutBox {
    // Stays declared before the fonts: their initializers call Scale, which reads context.dpi, and
    // members are initialized in declaration order.
    const AboutBoxContext& context;
    // Converts a size given at 96 dpi, rounding to nearest: 11 at 120 dpi is 13.75, so 14.
    int Scale(int px) const { return MulDiv(px, static_cast<int>(context.dpi), 96); }
    Font text{L"MS Sans Serif", Scale(11), FW_NORMAL};
    Font link{L"MS Sans Serif", Scale(12), FW_NORMAL};
    Font logo{L"Tahoma", Scale(28), FW_BOLD};

    HWND Add(HWND box, const wchar_t* kind, const std::wstring& caption, DWORD style, int id, int x, int y, int w, int h) {
        const HWND control =
            CreateWindowExW(0, kind, caption.c_str(), WS_CHILD | WS_VISIBLE | style, Scale(x), Scale(y), Scale(w),
                            Scale(h), box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(text.Get()), FALSE);
        return control;
    }

    void Init(HWND box) {
        SetWindowTextW(box, L"A propos de...");
        Add(box, L"STATIC", L"", SS_OWNERDRAW, kAboutIcon, 10, 14, 32, 32);
        Add(box, L"STATIC", L"", SS_OWNERDRAW, kAboutLogo, 56, 14, 187, 36);
        Add(box, L"STATIC", L"Version 2.0.0.0", SS_RIGHT, kAboutVersion, 10, 55, 230, 13);
        Add(box, L"STATIC", Wide(kAuthorLine), SS_RIGHT, kAboutAuthor, 10, 75, 230, 13);
        LinkLabelStyle style;
        style.font = link.Get();
        style.color = RGB(0, 0, 255);
        style.linkColor = RGB(0, 0, 255);
        style.target.type = URLType::Http;
        // The caption and the address are the same text, each unscrambled anew.
        style.target.adr = UnscrambleLink(kAboutLink, kAboutLinkKey);
        LinkLabel::Create(box, kAboutWeb, Scale(56), Scale(110), Scale(7), Scale(14),
                          Wide(UnscrambleLink(kAboutLink, kAboutLinkKey)), style);
        Add(box, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 160, 100, 82, 25);

        // Starts as the client area, 256 by 134 at 96 dpi or 384 by 201 at 144, then grows by the
        // borders and caption. Left and top become negative, hence the subtractions for the outer
        // size.
        RECT frame{0, 0, Scale(256), Scale(134)};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
        const int width = frame.right - frame.left;
        const auto [left, top] = PlaceDialog(context.placement, width);
        SetWindowPos(box, nullptr, left, top, width, frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void Draw(const DRAWITEMSTRUCT& item) {
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
        if (item.CtlID == kAboutIcon) {
            const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TESSAREL),
                                                            IMAGE_ICON, item.rcItem.right - item.rcItem.left,
                                                            item.rcItem.bottom - item.rcItem.top, LR_DEFAULTCOLOR));
            // Loaded without LR_SHARED at each paint, so each paint must destroy it.
            if (icon) {
                DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, icon, 0, 0, 0, nullptr, DI_NORMAL);
                DestroyIcon(icon);
            }
        } else if (item.CtlID == kAboutLogo) {
            // The logo: the name, with a quote mark before it.
            const HGDIOBJ old = SelectObject(item.hDC, logo.Get());
            SetBkMode(item.hDC, TRANSPARENT);
            RECT r = item.rcItem;
            SetTextColor(item.hDC, RGB(0, 84, 190));
            DrawTextW(item.hDC, L"> ", 2, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            // Measured on a copy, because DT_CALCRECT overwrites the rectangle; the width found
            // moves the left edge so that the name starts right after the mark.
            RECT measure = r;
            DrawTextW(item.hDC, L"> ", 2, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            r.left += measure.right - measure.left;
            SetTextColor(item.hDC, RGB(30, 30, 30));
            DrawTextW(item.hDC, L"Tessarel", 8, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(item.hDC, old);
        }
    }
};

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    // Still null for messages that come before WM_INITDIALOG, and during it, which is why that
    // case goes through lParam.
    auto* self = reinterpret_cast<AboutBox*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        reinterpret_cast<AboutBox*>(lParam)->Init(box);
        return TRUE;
    case WM_DRAWITEM:
        if (self) self->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(box, LOWORD(wParam));
        return TRUE;
    // wParam is the window under the pointer, so moving off the link clears the hint. The case
    // ends in FALSE to let Windows set the cursor as usual.
    case WM_SETCURSOR:
        if (self && self->context.showHint) {
            self->context.showHint(GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) == kAboutWeb ? " Site Internet de l'auteur"
                                                                                            : "");
        }
        break;
    default: break;
    }
    return FALSE;
}

}  // namespace

void ShowAboutBox(const AboutBoxContext& context) {
    // A dialog template must be aligned on four bytes, and its header is followed by the menu,
    // class and title. A zero word for each means no menu, the standard dialog class and an empty
    // title.
    struct alignas(4) Template {
        DLGTEMPLATE header;
        WORD menu = 0, windowClass = 0, title = 0;
    } boxTemplate{};
    boxTemplate.header.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AboutBox box{context};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &boxTemplate.header, context.owner, BoxProc,
                            reinterpret_cast<LPARAM>(&box));
    // The box may close with the pointer still on the link, which would leave its hint showing.
    if (context.showHint) context.showHint("");
}

}  // namespace tes
