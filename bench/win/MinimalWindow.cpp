// The yardstick of the start-up timing: a program that only opens a window and waits to be
// closed, linked like the program.
#include <windows.h>

namespace {

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TesMinimal";
    RegisterClassW(&windowClass);
    const HWND hwnd = CreateWindowW(L"TesMinimal", L"Minimal", WS_OVERLAPPEDWINDOW, 50, 50, 690, 120, nullptr, nullptr,
                                    instance, nullptr);
    ShowWindow(hwnd, show == SW_HIDE ? SW_SHOWNORMAL : show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
