#include "PressButton_win.h"

#include <windowsx.h>

#include "Guarded_win.h"

namespace tes {

namespace {

bool Over(HWND button, LPARAM lParam) {
    RECT client;
    GetClientRect(button, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

LRESULT NoFocusProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR) {
    if (TrackPress(button, message, lParam)) return 0;
    // Not a push button to the dialog's Enter: only Space presses it.
    if (message == WM_GETDLGCODE) return DLGC_BUTTON;
    return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

bool TrackPress(HWND button, UINT message, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The system's button would take the focus here; this one only takes the mouse.
        SetCapture(button);
        SendMessageW(button, BM_SETSTATE, TRUE, 0);
        return true;
    case WM_MOUSEMOVE:
        if (GetCapture() != button) return false;
        SendMessageW(button, BM_SETSTATE, Over(button, lParam), 0);
        return false;  // the procedure may still follow the mouse
    case WM_LBUTTONUP: {
        if (GetCapture() != button) return true;
        const bool click = Over(button, lParam) && IsWindowEnabled(button);
        ReleaseCapture();  // WM_CAPTURECHANGED raises the button
        if (click) {
            SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
        }
        return true;
    }
    case WM_CAPTURECHANGED: SendMessageW(button, BM_SETSTATE, FALSE, 0); return true;
    default: return false;
    }
}

void ClickWithoutFocus(HWND button) { Subclass<NoFocusProcedure>(button); }

}  // namespace tes
