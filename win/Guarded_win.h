// Window and dialog procedures as the system calls them. No exception may unwind through the
// system's own frames: each procedure, window's or dialog's, is registered through Guarded,
// which drops a failure as the system drops one of its own, and answers the message with 0; a
// window whose creation fails (WM_NCCREATE or WM_CREATE) is not created.
#pragma once

#include <windows.h>

namespace tes {

// What a procedure answers: LRESULT for a window, INT_PTR for a dialog (two types on 32 bits).
template <auto Procedure>
using AnswerOf = decltype(Procedure(HWND{}, UINT{}, WPARAM{}, LPARAM{}));

template <auto Procedure>
AnswerOf<Procedure> CALLBACK Guarded(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        return Procedure(hwnd, message, wParam, lParam);
    } catch (...) {
        // 0 to WM_NCCREATE, and -1 to WM_CREATE, tell the system that creation failed.
        using Answer = AnswerOf<Procedure>;
        return message == WM_CREATE ? static_cast<Answer>(-1) : Answer{0};
    }
}

}  // namespace tes
