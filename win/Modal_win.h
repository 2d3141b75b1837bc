// What the program's two dialogs share: shown modally from an empty template, their controls
// made at their places in pixels (at the window's scaling), and placed below the main window's
// tool bar.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "Dialogs.h"

namespace tes {

// What both dialogs get from the main window: their owner, their place, the window's scaling
// and the status bar that shows their controls' hints.
struct ModalContext {
    HWND owner = nullptr;
    DialogPlacement placement;  // in screen pixels
    UINT dpi = 96;
    std::function<void(std::string_view hint)> showHint;

    // A designed size in pixels at the window's scaling.
    int Scale(int px) const { return MulDiv(px, static_cast<int>(dpi), 96); }
};

inline INT_PTR ShowModal(HWND owner, DLGPROC procedure, LPARAM parameter) {
    struct alignas(4) Template {
        DLGTEMPLATE header;
        WORD menu = 0, windowClass = 0, title = 0;
    } empty{};
    empty.header.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &empty.header, owner, procedure, parameter);
}

// A visible control of the dialog, at a place in pixels, in the dialog's font.
inline HWND AddControl(HWND dialog, const wchar_t* kind, const std::wstring& text, DWORD style, DWORD exStyle, int id,
                       int left, int top, int width, int height, HFONT font) {
    const HWND control = CreateWindowExW(exStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, left, top, width,
                                         height, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                                         nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Gives the dialog a client area of that size, at its place below the tool bar.
inline void PlaceBelowToolBar(HWND dialog, int clientWidth, int clientHeight, const DialogPlacement& placement) {
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const auto [left, top] = PlaceDialog(placement, width);
    SetWindowPos(dialog, nullptr, left, top, width, frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tes
