// Drives a running copy of the program from outside, as a user would, for the end-to-end test
// and the screenshot:
//   tessarel-drive wait-window [ms]        waits until the window is shown
//   tessarel-drive click <control>         clicks a button or a menu item (BtnSupQuote, ...)
//   tessarel-drive post <control>          the same without waiting (for a button that opens a dialog)
//   tessarel-drive wait-preview <text> [ms] waits until the preview holds the text (UTF-8)
//   tessarel-drive wait-title <title> [ms]  waits until a window of that caption is shown
//   tessarel-drive gone-title <title> [ms]  waits until no window has that caption
//   tessarel-drive rect                     prints the window's left, top, right and bottom
//   tessarel-drive height <pixels>          gives the window that height, as a drag would
//   tessarel-drive dismiss                  closes the open dialog box, as its close box would
//   tessarel-drive close                    closes the window
// Exit status 0 on success, 1 on a timeout or a failure, 2 on a usage error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "shell/MainWindow.h"

namespace {

// The controls by name, in the order of their enumeration.
constexpr const char* kNames[] = {"BtnUndo",   "BtnSupQuote", "BtnReturn", "BtnEgal",    "BtnHTML",    "BtnQPrint",
                                  "BtnAccent", "BtnForme",    "BtnQuote",  "BtnPerso",   "BtnAide",    "BtnAbout",
                                  "BtnOptions", "BtnPolice",  "BtnTop",    "BtnApercu",  "Edit",       "PoliceItem",
                                  "Option0",   "Option1",     "Option2",   "Option3",    "Option4",    "Option5",
                                  "Option6",   "Option7",     "Option8"};
static_assert(std::size(kNames) == tes::kControlCount);

HWND FindMain() { return FindWindowW(L"TMainForm", L"Tessarel"); }

// Waits for a condition, up to ms milliseconds.
template <class Condition>
bool WaitFor(Condition condition, DWORD ms) {
    for (DWORD waited = 0;; waited += 20) {
        if (condition()) return true;
        if (waited >= ms) return false;
        Sleep(20);
    }
}

BOOL CALLBACK FindPreview(HWND child, LPARAM found) {
    wchar_t name[64];
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, L"RICHEDIT50W") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

std::string PreviewText(HWND main) {
    HWND edit = nullptr;
    EnumChildWindows(main, FindPreview, reinterpret_cast<LPARAM>(&edit));
    if (!edit) return {};
    const auto n = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    std::wstring wide(static_cast<std::size_t>(n) + 1, L'\0');
    const auto got = SendMessageW(edit, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<std::size_t>(got));
    std::string utf8(wide.size() * 3 + 1, '\0');
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                          static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(bytes));
    return utf8;
}

int Usage() {
    std::fputs("usage: tessarel-drive wait-window [ms] | wait-title|gone-title <title> [ms] | click|post <control> | wait-preview <text> [ms] | rect | height <px> | dismiss | close\n",
               stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** wideArgv) {
    // The arguments in UTF-8, whatever the ANSI code page.
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wideArgv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wideArgv[i], -1, utf8.data(), bytes, nullptr, nullptr);
        arguments.push_back(utf8.c_str());
    }
    std::vector<const char*> pointers;
    for (const auto& a : arguments) pointers.push_back(a.c_str());
    const char* const* argv = pointers.data();
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    auto timeout = [&](int index) { return argc > index ? static_cast<DWORD>(std::atoi(argv[index])) : 10000u; };

    if (command == "wait-window") {
        return WaitFor([] { return FindMain() && IsWindowVisible(FindMain()); }, timeout(2)) ? 0 : 1;
    }
    if ((command == "wait-title" || command == "gone-title") && argc >= 3) {
        const std::wstring title(wideArgv[2]);
        const bool shown = command == "wait-title";
        const bool done = WaitFor(
            [&] {
                const HWND w = FindWindowW(nullptr, title.c_str());
                return shown ? (w && IsWindowVisible(w)) : !w;
            },
            timeout(3));
        if (!done) std::fprintf(stderr, "tessarel-drive: waited in vain for \"%s\" %s\n", argv[2], shown ? "to show" : "to go");
        return done ? 0 : 1;
    }
    const HWND main = FindMain();
    if (!main) {
        std::fputs("tessarel-drive: the program's window is not there\n", stderr);
        return 1;
    }
    if ((command == "click" || command == "post") && argc == 3) {
        for (int i = 0; i < tes::kControlCount; ++i) {
            if (std::strcmp(argv[2], kNames[i]) != 0) continue;
            const UINT id = tes::MainWindow::CommandId(static_cast<tes::Control>(i));
            if (command == "post") {
                PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            } else {
                SendMessageW(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            }
            return 0;
        }
        std::fprintf(stderr, "tessarel-drive: no control named %s\n", argv[2]);
        return 2;
    }
    if (command == "wait-preview" && argc >= 3) {
        // The preview keeps line ends as CR alone: compare without the LFs.
        std::string wanted = argv[2];
        std::erase(wanted, '\n');
        std::string last;
        const bool found = WaitFor(
            [&] {
                last = PreviewText(main);
                std::erase(last, '\n');
                std::erase(wanted, '\n');
                return last.find(wanted) != std::string::npos;
            },
            timeout(3));
        if (!found) std::fprintf(stderr, "tessarel-drive: the preview holds \"%s\"\n", last.c_str());
        return found ? 0 : 1;
    }
    if (command == "rect") {
        RECT r;
        GetWindowRect(main, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == "height" && argc == 3) {
        RECT r;
        GetWindowRect(main, &r);
        SetWindowPos(main, nullptr, 0, 0, r.right - r.left, std::atoi(argv[2]), SWP_NOMOVE | SWP_NOZORDER);
        return 0;
    }
    if (command == "dismiss") {
        const HWND dialog = FindWindowW(L"#32770", nullptr);
        if (!dialog) return 1;
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        return 0;
    }
    if (command == "close") {
        PostMessageW(main, WM_CLOSE, 0, 0);
        return 0;
    }
    return Usage();
}
