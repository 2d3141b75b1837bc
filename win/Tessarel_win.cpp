// The program body: the uninstaller's switch, one copy at a time, then the main window and its
// message loop, with the settings in the registry or, for a portable copy, in its own file.
#include <windows.h>

#include <optional>

#include "Handles.h"
#include "MainWindow.h"
#include "Registry_win.h"
#include "SingleInstance.h"
#include "Startup_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Libraries are never looked for in the current folder.
    SetDllDirectoryW(L"");
    const std::optional<std::string> argument = tes::FirstArgument();
    const std::wstring program = tes::ProgramPath();
    // The uninstaller removes the value that starts this copy with Windows, and nothing else.
    if (argument && tes::SameSwitch(*argument, tes::kRemoveAutostartSwitch)) {
        tes::RunKeyEntry entry;
        return tes::SetStartWithWindows(entry, tes::Utf8(program), false) ? 0 : 1;
    }
    const bool background = argument && tes::SameSwitch(*argument, tes::kBackgroundSwitch);
    // Started at log-on while a copy runs already, there is nothing to bring forward.
    if (background && !tes::IsFirstInstance(tes::kCaption.data())) return 0;
    if (tes::ActivateRunningCopy(tes::kClassName.data(), tes::kCaption.data(), argument)) return 0;

    // The window's objects for the accessibility layer go to other programs through COM.
    const tes::ComApartment com;

    tes::Win32Registry systemRegistry;
    std::optional<tes::DiskSettingsFile> portableFile;
    std::optional<tes::IniRegistry> portableRegistry;
    if (const auto ini = tes::PortableSettingsPath(program)) {
        portableFile.emplace(*ini);
        portableRegistry.emplace(*portableFile);
    }
    tes::Registry& registry = portableRegistry ? static_cast<tes::Registry&>(*portableRegistry) : systemRegistry;
    auto window = tes::MainWindow::Create(instance, registry, background);
    if (!window) {
        // No window to say it in: the system's message box, which needs none.
        MessageBoxW(nullptr, L"Tessarel n'a pas pu d\u00e9marrer : le syst\u00e8me n'a pas donn\u00e9 ce qu'il faut "
                             L"pour sa fen\u00eatre (m\u00e9moire, ressources).",
                    L"Tessarel", MB_ICONERROR | MB_OK);
        return 1;
    }
    if (!background) {
        ShowWindow(window->Handle(), show == SW_HIDE ? SW_SHOWNORMAL : show);
    } else if (!window->StartsInTray()) {
        ShowWindow(window->Handle(), SW_SHOWMINNOACTIVE);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window->PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
