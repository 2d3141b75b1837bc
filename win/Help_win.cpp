#include "Help_win.h"

#include <string>

#include "Dialogs.h"
#include "Startup_win.h"
#include "SystemLibrary_win.h"
#include "Win32Text.h"

namespace tes {

namespace {

// HTML Help's entry point, from the system folder only.
void SystemHtmlHelp(HWND owner, const std::wstring& file, UINT command, DWORD_PTR data) {
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    static const auto htmlHelp = SystemFunction<HtmlHelpFn>(L"hhctrl.ocx", "HtmlHelpW");
    if (htmlHelp) htmlHelp(owner, file.c_str(), command, data);
}

}  // namespace

std::wstring HtmlHelpViewer::File() { return Wide(HelpFile(Utf8(ProgramPath()))); }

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
