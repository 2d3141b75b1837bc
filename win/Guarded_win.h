// Window and dialog procedures as the system calls them. No exception may unwind through the
// system's own frames: each procedure, window's or dialog's, is registered through Guarded,
// which drops a failure as the system drops one of its own, and answers the message with 0; a
// window whose creation fails (WM_NCCREATE or WM_CREATE) is not created.
#pragma once

#include <windows.h>
#include <commctrl.h>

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

// Registers a class of the program's own child windows, drawn over the face colour, with the
// procedure guarded; a class registered already stays as it is.
template <auto Procedure>
void RegisterChildClass(HINSTANCE instance, const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Guarded<Procedure>;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

// The object that a window of the program's own class serves: given as the window's creation
// parameter, kept in GWLP_USERDATA from WM_NCCREATE on; none before.
template <class T>
T* ObjectOf(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}
// The same, outside its procedure.
template <class T>
T* ObjectOf(HWND hwnd) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// A procedure that sits on a window of another class (a button, an edit field) to see its
// messages first: it gets the object that it serves, given when it was put there, and passes a
// message on with DefSubclassProc. This is the one way that the program subclasses a window.
using SubclassProcedure = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, DWORD_PTR serving);

template <SubclassProcedure Procedure>
LRESULT CALLBACK GuardedSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR serving) noexcept {
    try {
        // Taken away as the window goes, as the system asks.
        if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &GuardedSubclass<Procedure>, id);
        return Procedure(hwnd, message, wParam, lParam, serving);
    } catch (...) {
        return 0;
    }
}

// Puts the procedure on the window, serving that object; false when the system refuses.
template <SubclassProcedure Procedure>
bool Subclass(HWND window, const void* serving = nullptr) {
    return SetWindowSubclass(window, &GuardedSubclass<Procedure>, 1, reinterpret_cast<DWORD_PTR>(serving)) != FALSE;
}

// The object that a subclass procedure serves, from its reference data.
template <class T>
T* Serving(DWORD_PTR serving) {
    return reinterpret_cast<T*>(serving);
}

}  // namespace tes
