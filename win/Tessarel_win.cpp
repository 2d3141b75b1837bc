// The program body: one copy at a time, then the main window and its message loop.
#include <windows.h>

#include "Handles.h"
#include "MainWindow.h"
#include "SingleInstance.h"
#include "Registry_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Libraries are never looked for in the current folder.
    SetDllDirectoryW(L"");
    if (tes::ActivateRunningCopy(tes::kClassName.data(), tes::kCaption.data(), tes::FirstArgument())) return 0;

    // The window's objects for the accessibility layer go to other programs through COM.
    const tes::ComApartment com;

    tes::Win32Registry registry;
    auto window = tes::MainWindow::Create(instance, registry);
    if (!window) return 1;
    ShowWindow(window->Handle(), show == SW_HIDE ? SW_SHOWNORMAL : show);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window->PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
