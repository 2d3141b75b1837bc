// Window and dialog procedures as the system calls them. No exception may unwind through the
// system's own frames: each procedure is registered through Guarded, which drops a failure as
// the system drops one of its own, and answers the message with 0.
#pragma once

#include <windows.h>

namespace tes {

template <auto Procedure>
LRESULT CALLBACK Guarded(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        return Procedure(hwnd, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

}  // namespace tes
