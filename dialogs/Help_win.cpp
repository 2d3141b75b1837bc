/*
 * Opens and closes the HTML help that goes with the running program. Contents and Topic note that
 * help was asked for, then Send works out the help file from the executable's path and passes the
 * command to call_ when set, otherwise to the system's library. Quit relies on that note.
 */
#include "Help_win.h"

#include <string>

#include "dialogs/Settings.h"
#include "shell/Win32Text.h"

namespace tes {

namespace {

// HTML Help's entry point, from the system folder only.
void SystemHtmlHelp(HWND owner, const std::wstring& file, UINT command, DWORD_PTR data) {
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // Looked up at the first request and kept, a failure included: later requests then do nothing.
    static const HtmlHelpFn htmlHelp = []() -> HtmlHelpFn {
        wchar_t folder[MAX_PATH];
        const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
        if (n == 0 || n >= MAX_PATH - 16) return nullptr;
        const HMODULE library = LoadLibraryExW((std::wstring(folder, n) + L"\\hhctrl.ocx").c_str(), nullptr,
                                               LOAD_WITH_ALTERED_SEARCH_PATH);
        return library ? reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")))
                       : nullptr;
    }();
    if (htmlHelp) htmlHelp(owner, file.c_str(), command, data);
}

}  // namespace

std::wstring HtmlHelpViewer::File() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A truncated path returns the full buffer size, so only a smaller count is complete;
        // otherwise the buffer doubles, 260 to 520, and the call is repeated.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Wide(HelpFile(Utf8(path)));
}

void HtmlHelpViewer::Send(UINT command, DWORD_PTR data) {
    const std::wstring file = File();
    if (call_) {
        call_(*owner_, file, command, data);
    } else {
        SystemHtmlHelp(*owner_, file, command, data);
    }
}

void HtmlHelpViewer::Contents() {
    opened_ = true;
    Send(kDisplayToc, 0);
}

void HtmlHelpViewer::Topic(int context) {
    opened_ = true;
    Send(kHelpContext, static_cast<DWORD_PTR>(context));
}

void HtmlHelpViewer::Quit() {
    // Only a help that this program opened is closed: otherwise the help's library is not
    // even loaded.
    if (opened_) Send(kCloseAll, 0);
}

}  // namespace tes
