/*
 * Builds and runs a modal dialog whose state, fonts and colours live in one AboutBox on the stack
 * of ShowAboutBox. That object travels as the dialog's creation parameter; BoxProc stores it with
 * the window at WM_INITDIALOG and hands later messages to it. Init creates the controls in code,
 * Draw paints the two owner-drawn ones, and Recolour follows changes of the system's look. Pointer
 * moves send a hint through the context's callback, which is emptied again once the box has
 * closed.
 */
#include "AboutBox_win.h"

#include <string>

#include "Colours_win.h"
#include "LinkLabel_win.h"
#include "Modal_win.h"
#include "resource.h"
#include "Guarded_win.h"
#include "Handles.h"
#include "Version.h"
#include "Win32Text.h"

namespace tes {

namespace {

// Member order matters: the fonts' initialisers call Scale, which reads context, so context must
// stay the first member. The controls use these fonts, so the object must outlive the dialog.
struct AboutBox {
    const AboutBoxContext& context;
    int Scale(int px) const { return context.Scale(px); }
    OwnedFont text = MakeFont(L"MS Sans Serif", Scale(11));
    OwnedFont link = MakeFont(L"MS Sans Serif", Scale(12));
    OwnedFont logo = MakeFont(L"Tahoma", Scale(28), FW_BOLD);
    DialogColours colours{};

    // Takes unscaled positions and sizes and scales them here, so callers must not scale them
    // first. Every control made this way gets the text font.
    HWND Add(HWND box, const wchar_t* kind, const std::wstring& caption, DWORD style, int id, int x, int y, int w, int h) {
        return AddControl(box, kind, caption, style, 0, id, Scale(x), Scale(y), Scale(w), Scale(h), text.Get());
    }

    void Init(HWND box) {
        SetWindowTextW(box, L"A propos de...");
        colours.Apply(box);
        const Palette& palette = colours.Colours();
        Add(box, L"STATIC", L"", SS_OWNERDRAW, kAboutIcon, 10, 14, 32, 32);
        Add(box, L"STATIC", L"", SS_OWNERDRAW, kAboutLogo, 56, 14, 187, 36);
        Add(box, L"STATIC", L"Version " TES_VERSION, SS_RIGHT, kAboutVersion, 10, 55, 230, 13);
        Add(box, L"STATIC", Wide(kAuthorLine), SS_RIGHT, kAboutAuthor, 10, 75, 230, 13);
        // OK first in the tab order: it has the focus, and Enter closes the box.
        Add(box, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 160, 100, 82, 25);
        // The caption and the address are the same text, each unscrambled anew.
        const LinkLabelStyle style{.font = link.Get(),
                                   .color = Ref(palette.link),
                                   .shadow = Ref(palette.linkShadow),
                                   .address = "http://" + UnscrambleLink(kAboutLink, kAboutLinkKey)};
        LinkLabel::Create(box, kAboutWeb, Scale(56), Scale(110), Scale(7), Scale(14),
                          Wide(UnscrambleLink(kAboutLink, kAboutLinkKey)), style);

        PlaceBelowToolBar(box, Scale(256), Scale(134), context.placement);
    }

    // After a change of the colour scheme.
    void Recolour(HWND box) {
        // Apply comes first, so that the link, which was given its colours when created, receives
        // the new palette's and not the old one's.
        colours.Apply(box);
        LinkLabel::SetColours(GetDlgItem(box, kAboutWeb), Ref(colours.Colours().link), Ref(colours.Colours().linkShadow));
        colours.Refresh(box);
    }

    void Draw(const DRAWITEMSTRUCT& item) {
        const Palette& palette = colours.Colours();
        FillRect(item.hDC, &item.rcItem, colours.Face());
        if (item.CtlID == kAboutIcon) {
            // Loaded at the item's own size at each drawing and freed at the end of the branch. If
            // loading fails, only the filled background shows.
            const OwnedIcon icon(static_cast<HICON>(
                LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TESSAREL), IMAGE_ICON,
                           item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top, LR_DEFAULTCOLOR)));
            if (icon) DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, icon.Get(), 0, 0, 0, nullptr, DI_NORMAL);
        } else if (item.CtlID == kAboutLogo) {
            // The logo: the name, with a quote mark before it.
            const Selection font(item.hDC, logo.Get());
            SetBkMode(item.hDC, TRANSPARENT);
            RECT r = item.rcItem;
            SetTextColor(item.hDC, Ref(palette.accent));
            DrawTextW(item.hDC, L"> ", 2, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            // DT_CALCRECT draws nothing but overwrites the rectangle it is given, hence the copy.
            // A mark 30 pixels wide moves the name's left edge from 0 to 30.
            RECT measure = r;
            DrawTextW(item.hDC, L"> ", 2, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            r.left += measure.right - measure.left;
            SetTextColor(item.hDC, Ref(palette.text));
            DrawTextW(item.hDC, L"Tessarel", 8, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
};

INT_PTR BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, so messages that arrive earlier must be
    // survived without it.
    auto* self = reinterpret_cast<AboutBox*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Stored before Init runs, because creating and colouring controls can already send
        // messages back here.
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        reinterpret_cast<AboutBox*>(lParam)->Init(box);
        return TRUE;
    case WM_DRAWITEM:
        if (self) self->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    // For these messages a dialog procedure returns the brush itself, not TRUE.
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (self) {
            return reinterpret_cast<INT_PTR>(
                self->colours.ControlColour(message, reinterpret_cast<HDC>(wParam), self->colours.Colours().text));
        }
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        if (self) self->Recolour(box);
        break;
    case WM_COMMAND:
        // IDCANCEL has no button here: it comes from Escape or the window's close command.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(box, LOWORD(wParam));
        return TRUE;
    case WM_SETCURSOR:
        // wParam is the window under the pointer; over anything but the link the hint is emptied.
        // FALSE is returned, so the cursor itself is still set as usual.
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
    AboutBox box{context};
    ShowModal(context.owner, &Guarded<BoxProc>, reinterpret_cast<LPARAM>(&box));
    if (context.showHint) context.showHint("");
}

}  // namespace tes
