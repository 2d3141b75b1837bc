// Finding the program's windows and reading them as a person could see them, or as another
// program can read them: their places, texts, states and focus, the status bar, the preview,
// the open menu (from the screen) and the dialog boxes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Drive.h"
#include "MainWindow.h"
#include "Win32Text.h"

namespace drive {

using tes::Utf8;
using tes::Wide;

namespace {

// The controls by the names that the scripts use, in the order of tes::Control: an operation's
// button by the operation's name, its item in the custom button's menu by "chain-" and that name.
struct ControlName {
    tes::Control control;
    std::string_view name;
};
constexpr ControlName kControlNames[] = {
    {tes::Control::Undo, "undo"},
    {tes::Control::RemoveQuoteMarks, "remove-quote-marks"},
    {tes::Control::RemoveLineBreaks, "remove-line-breaks"},
    {tes::Control::RemoveSoftBreaks, "remove-soft-breaks"},
    {tes::Control::DecodeHtmlEntities, "decode-html-entities"},
    {tes::Control::DecodeQuotedPrintable, "decode-quoted-printable"},
    {tes::Control::StripEightBit, "strip-eight-bit"},
    {tes::Control::ReformatParagraphs, "reformat-paragraphs"},
    {tes::Control::AddQuoteMarks, "add-quote-marks"},
    {tes::Control::Custom, "custom"},
    {tes::Control::Help, "help"},
    {tes::Control::About, "about"},
    {tes::Control::Settings, "settings"},
    {tes::Control::Font, "font"},
    {tes::Control::StayOnTop, "stay-on-top"},
    {tes::Control::PreviewToggle, "preview-toggle"},
    {tes::Control::Preview, "preview"},
    {tes::Control::FontItem, "font-item"},
    {tes::Control::ChainRemoveQuoteMarks, "chain-remove-quote-marks"},
    {tes::Control::ChainRemoveLineBreaks, "chain-remove-line-breaks"},
    {tes::Control::ChainRemoveSoftBreaks, "chain-remove-soft-breaks"},
    {tes::Control::ChainDecodeHtmlEntities, "chain-decode-html-entities"},
    {tes::Control::ChainDecodeQuotedPrintable, "chain-decode-quoted-printable"},
    {tes::Control::ChainStripEightBit, "chain-strip-eight-bit"},
    {tes::Control::ChainReformatParagraphs, "chain-reformat-paragraphs"},
    {tes::Control::ChainAddQuoteMarks, "chain-add-quote-marks"},
    {tes::Control::Automatic, "automatic"},
    {tes::Control::ShowWindow, "show-window"},
    {tes::Control::Quit, "quit"},
};
constexpr bool EveryControlInOrder() {
    if (std::size(kControlNames) != static_cast<std::size_t>(tes::kControlCount)) return false;
    for (std::size_t i = 0; i < std::size(kControlNames); ++i) {
        if (static_cast<std::size_t>(kControlNames[i].control) != i) return false;
    }
    return true;
}
static_assert(EveryControlInOrder(), "one name for each control, in the order of tes::Control");

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// A window's children, their children with them.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> list;
    EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&list));
    return list;
}

}  // namespace

HWND FindMain() { return FindWindowW(L"TMainForm", L"Tessarel"); }

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[128] = {};
    GetClassNameW(hwnd, name, 128);
    return name;
}

// A window's text, as WM_GETTEXT gives it (the way to read a control of another program).
std::optional<std::wstring> TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return std::nullopt;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             2000, &got)) {
        return std::nullopt;
    }
    text.resize(std::min<std::size_t>(got, length));
    return text;
}

std::vector<HWND> TopWindows() {
    std::vector<HWND> list;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&list));
    return list;
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
    for (const HWND child : Children(parent)) {
        if (lstrcmpiW(ClassOf(child).c_str(), className) == 0) return child;
    }
    return nullptr;
}

HWND Preview(HWND main) { return ChildOfClass(main, L"RICHEDIT50W"); }
HWND StatusBar(HWND main) { return ChildOfClass(main, L"TesStatus"); }
HWND Panel(HWND main) { return ChildOfClass(main, L"TesPanel"); }

std::optional<tes::Control> ControlNamed(std::string_view name) {
    for (const ControlName& c : kControlNames) {
        if (name == c.name) return c.control;
    }
    return std::nullopt;
}

std::string_view NameOf(tes::Control control) { return kControlNames[static_cast<std::size_t>(control)].name; }

HWND ToolBarButton(HWND main, tes::Control control) {
    const HWND panel = Panel(main);
    if (!panel) return nullptr;
    return GetDlgItem(panel, static_cast<int>(tes::MainWindow::CommandId(control)));
}

int NoSuchControl(const std::string& name) {
    std::fprintf(stderr, "tessarel-drive: no control named %s\n", name.c_str());
    return kUsageError;
}

// A shown top-level window of that class (any, when null) and caption, not the main window.
HWND TopWindow(const wchar_t* className, const std::wstring& caption) {
    const HWND main = FindMain();
    for (const HWND hwnd : TopWindows()) {
        if (!IsWindowVisible(hwnd) || hwnd == main) continue;
        if (className && lstrcmpiW(ClassOf(hwnd).c_str(), className) != 0) continue;
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        if (caption == text) return hwnd;
    }
    return nullptr;
}

HWND FindDialog(const std::wstring& caption) { return TopWindow(L"#32770", caption); }

// A control of a dialog box: by its number, or by its text.
HWND DialogControl(HWND dialog, const std::string& which) {
    char* end = nullptr;
    const long id = std::strtol(which.c_str(), &end, 10);
    if (!which.empty() && end && *end == '\0') return GetDlgItem(dialog, static_cast<int>(id));
    // By its text as shown: without the "&" that marks its mnemonic.
    const std::wstring wanted = Wide(which);
    for (const HWND child : Children(dialog)) {
        auto text = TextOf(child);
        if (!text) continue;
        std::erase(*text, L'&');
        if (*text == wanted && IsWindowVisible(child)) return child;
    }
    return nullptr;
}

HWND OpenMenu() {
    HWND found = nullptr;
    for (HWND w = FindWindowW(L"#32768", nullptr); w; w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
        if (IsWindowVisible(w)) found = w;
    }
    return found;
}

namespace {

std::string PreviewText(HWND main) {
    const HWND edit = Preview(main);
    if (!edit) return {};
    return Utf8(TextOf(edit).value_or(L""));
}

// The status bar's text, in the window's font for messages, below the line at its top.
constexpr int kStatusLine = 2;
double StatusMismatch(HWND status, const std::wstring& text) {
    const Picture picture = CaptureClient(status);
    if (picture.height <= kStatusLine + 2 || picture.width < 8) return 1.0;
    return Mismatch(picture, kStatusLine, picture.height, text, SystemFonts().lfMessageFont, DT_NOPREFIX);
}

// Waits until the status bar shows the text: read as its window text when it keeps one, from
// the screen otherwise.
int StatusShows(HWND main, const std::string& text, DWORD ms) {
    const HWND status = StatusBar(main);
    if (!status) {
        std::fputs("tessarel-drive: there is no status bar\n", stderr);
        return kFailure;
    }
    const std::wstring wanted = Wide(text);
    std::string kept;
    double mismatch = 1.0;
    const bool shown = WaitFor(
        [&] {
            // Spaces at the edges show as nothing.
            kept = Utf8(TextOf(status).value_or(L""));
            kept.erase(0, kept.find_first_not_of(' '));
            kept.erase(kept.find_last_not_of(' ') + 1);
            if (!kept.empty()) return kept == text;
            mismatch = StatusMismatch(status, wanted);
            return mismatch <= kSameText;
        },
        ms);
    if (shown) return 0;
    if (!kept.empty()) {
        std::fprintf(stderr, "tessarel-drive: the status bar shows \"%s\"\n", kept.c_str());
    } else {
        std::fprintf(stderr, "tessarel-drive: the status bar does not show \"%s\" (%.0f%% of it differs)\n",
                     text.c_str(), mismatch * 100);
    }
    return kFailure;
}

//--- the main window

int WaitWindow(const Call& call) {
    return WaitFor([] { return FindMain() && IsWindowVisible(FindMain()); }, call.Ms(0)) ? 0 : Fail("no window shown");
}

int WaitMinimised(const Call& call) {
    return WaitFor([] { return FindMain() && IsWindowVisible(FindMain()) && IsIconic(FindMain()); }, call.Ms(0))
               ? 0
               : Fail("the window is not minimised");
}

int WaitHidden(const Call& call) {
    return WaitFor([] { return FindMain() && !IsWindowVisible(FindMain()); }, call.Ms(0))
               ? 0
               : Fail("the window is not hidden");
}

int WaitGone(const Call& call) {
    return WaitFor([] { return !FindMain(); }, call.Ms(0)) ? 0 : Fail("the window is still there");
}

int Answers(const Call& call, HWND main) {
    // The window handles a message sent to it within the time: it is not frozen.
    DWORD_PTR result = 0;
    const DWORD ms = call.Ms(0);
    if (SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ms, &result)) return 0;
    return Fail("the window did not answer within " + std::to_string(ms) + " ms");
}

int Topmost(const Call& call, HWND main) {
    return WaitFor([&] { return (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, call.Ms(0))
               ? 0
               : Fail("the window is not in front of the others");
}

int NotTopmost(const Call& call, HWND main) {
    return WaitFor([&] { return (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0; }, call.Ms(0))
               ? 0
               : Fail("the window stays in front of the others");
}

int Rect(const Call&, HWND main) {
    RECT r;
    GetWindowRect(main, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

int Focus(const Call&, HWND main) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info)) return Fail("no thread information");
    const HWND focus = info.hwndFocus;
    if (!focus) {
        std::printf("none\n");
        return 0;
    }
    std::string name = Utf8(ClassOf(focus));
    if (focus != main) {
        const int id = GetDlgCtrlID(focus);
        std::string control = std::to_string(id);
        for (int i = 0; i < tes::kControlCount; ++i) {
            const auto c = static_cast<tes::Control>(i);
            if (GetAncestor(focus, GA_ROOT) == main && static_cast<UINT>(id) == tes::MainWindow::CommandId(c)) {
                control = std::string(NameOf(c));
            }
        }
        name += " " + control;
    }
    std::printf("%s\n", name.c_str());
    return 0;
}

int Enabled(const Call& call, HWND main) {
    return OnButton(call, main, [](HWND button) { return IsWindowEnabled(button) ? 0 : kFailure; });
}

//--- the status bar

int Status(const Call&, HWND main) {
    const HWND status = StatusBar(main);
    if (!status) return Fail("there is no status bar");
    std::printf("%s\n", Utf8(TextOf(status).value_or(L"")).c_str());
    return 0;
}

int StatusShowsCommand(const Call& call, HWND main) { return StatusShows(main, call[0], call.Ms(1)); }

int Hint(const Call& call, HWND main) {
    return OnButton(call, main, [&](HWND button) {
        // Over the button: the status bar shows its hint.
        const POINT at = Centre(button);
        Approach(at.x, at.y);
        return StatusShows(main, call[1], call.Ms(2));
    });
}

//--- the preview

int WaitPreview(const Call& call, HWND main) {
    // The preview keeps line ends in its own way (CR alone): compared as LF.
    auto lines = [](std::string text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                out += '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    const std::string wanted = lines(call[0]);
    std::string last;
    const bool found = WaitFor(
        [&] {
            last = lines(PreviewText(main));
            return last.find(wanted) != std::string::npos;
        },
        call.Ms(1));
    if (!found) std::fprintf(stderr, "tessarel-drive: the preview holds \"%s\"\n", last.c_str());
    return found ? 0 : kFailure;
}

int PreviewVisible(const Call& call, HWND main) {
    std::string state;
    const bool visible = WaitFor(
        [&] {
            const HWND edit = Preview(main);
            if (!edit) {
                state = "there is no preview";
            } else if (!IsWindowVisible(edit)) {
                state = "the preview is hidden";
            } else if (PreviewText(main).empty()) {
                state = "the preview is empty";
            } else if (!Drawn(CaptureClient(edit))) {
                state = "the preview holds a text but the screen shows it blank";
            } else {
                return true;
            }
            return false;
        },
        call.Ms(0));
    return visible ? 0 : Fail(state);
}

int PreviewHash(const Call&, HWND main) {
    const HWND edit = Preview(main);
    if (!edit || !IsWindowVisible(edit)) return Fail("the preview is not shown");
    const Picture picture = CaptureClient(edit);
    std::vector<std::uint8_t> bytes(picture.pixels.size() * sizeof(std::uint32_t));
    std::memcpy(bytes.data(), picture.pixels.data(), bytes.size());
    std::printf("%016llx\n", static_cast<unsigned long long>(Hash(bytes)));
    return 0;
}

//--- other windows: dialog boxes, the help

// Waits until a window of the caption (a dialog box's, when dialog) is shown, or until none is.
int WaitCaption(const Call& call, bool shown, bool dialog) {
    const std::wstring title = Wide(call[0]);
    const bool done = WaitFor(
        [&] {
            const HWND w = dialog ? FindDialog(title) : TopWindow(nullptr, title);
            return shown == (w != nullptr);
        },
        call.Ms(1));
    return done ? 0 : Fail("waited in vain for \"" + call[0] + "\" " + (shown ? "to show" : "to go"));
}
int WaitTitle(const Call& call) { return WaitCaption(call, true, false); }
int GoneTitle(const Call& call) { return WaitCaption(call, false, false); }
int WaitDialog(const Call& call) { return WaitCaption(call, true, true); }
int GoneDialog(const Call& call) { return WaitCaption(call, false, true); }

int DialogText(const Call& call) {
    return OnDialogControl(call, [](HWND control) {
        const auto text = TextOf(control);
        if (!text) return Fail("the control's text cannot be read");
        std::printf("%s\n", Utf8(*text).c_str());
        return 0;
    });
}

int DialogChecked(const Call& call) {
    return OnDialogControl(call, [](HWND control) {
        const bool checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        std::printf("%s\n", checked ? "checked" : "unchecked");
        return 0;
    });
}

int WaitDialogText(const Call& call) {
    std::string last = "(no such dialog box)";
    const bool done = WaitFor(
        [&] {
            const HWND dialog = FindDialog(Wide(call[0]));
            const HWND control = dialog ? DialogControl(dialog, call[1]) : nullptr;
            if (!control) return false;
            last = Utf8(TextOf(control).value_or(L""));
            return last == call[2];
        },
        call.Ms(3));
    return done ? 0 : Fail("the dialog box's control " + call[1] + " holds \"" + last + "\"");
}

//--- pop-up menus, as the screen shows them

int WaitMenuState(const Call& call, bool shown) {
    return WaitFor([&] { return shown == (OpenMenu() != nullptr); }, call.Ms(0))
               ? 0
               : Fail(shown ? "no menu opens" : "the menu stays open");
}
int WaitMenu(const Call& call) { return WaitMenuState(call, true); }
int GoneMenu(const Call& call) { return WaitMenuState(call, false); }

int MenuItems(const Call&) {
    auto read = ReadOpenMenu();
    if (const int* status = std::get_if<int>(&read)) return *status;
    for (const MenuEntry& e : std::get<MenuView>(read).entries) {
        std::printf("%s %d %d\n", e.separator ? "-" : "item", e.top, e.bottom);
    }
    return 0;
}

int MenuShows(const Call& call) {
    auto read = ReadOpenMenu();
    if (const int* status = std::get_if<int>(&read)) return *status;
    const MenuView& view = std::get<MenuView>(read);
    const std::size_t n = static_cast<std::size_t>(std::atoi(call[0].c_str()));
    if (n >= view.entries.size()) return Fail("the menu has " + std::to_string(view.entries.size()) + " items");
    if (view.entries[n].separator) return Fail("the menu's item " + call[0] + " is a separator");
    const double mismatch = Mismatch(view, view.entries[n], Wide(call[1]));
    if (mismatch <= kSameText) return 0;
    std::fprintf(stderr, "tessarel-drive: the menu's item %s does not show \"%s\" (%.0f%% of it differs)\n",
                 call[0].c_str(), call[1].c_str(), mismatch * 100);
    return kFailure;
}

int MenuHas(const Call& call) {
    auto read = ReadOpenMenu();
    if (const int* status = std::get_if<int>(&read)) return *status;
    double closest = 1.0;
    if (ItemShowing(std::get<MenuView>(read), Wide(call[0]), false, closest)) return 0;
    return NoItemShows(call[0], closest);
}

constexpr Command kCommands[] = {
    {"wait-window", "[ms]", WaitWindow, "waits until the main window is shown"},
    {"wait-gone", "[ms]", WaitGone, "waits until the main window has gone"},
    {"wait-hidden", "[ms]", WaitHidden, "waits until the main window is there but hidden"},
    {"wait-minimised", "[ms]", WaitMinimised, "waits until the main window shows minimised"},
    {"answers", "[ms]", Answers, "the main window handles a message sent to it within the time: it is not frozen"},
    {"topmost", "[ms]", Topmost, "waits until the main window stays in front of the others"},
    {"not-topmost", "[ms]", NotTopmost, "waits until the main window no longer stays in front of the others"},
    {"rect", "", Rect, "prints the main window's left, top, right and bottom"},
    {"focus", "", Focus,
     "prints the window that has the program's keyboard focus: its class and its control (TMainForm, Button undo, "
     "Edit 101...)"},
    {"enabled", "<control>", Enabled, "exit status 0 when the tool-bar button is enabled"},
    {"status", "", Status, "prints the status bar's window text (empty when it keeps none)"},
    {"status-shows", "<text> [ms]", StatusShowsCommand,
     "waits until the status bar shows the text: its window text when it keeps one, else the screen"},
    {"hint", "<control> <text> [ms]", Hint, "moves the mouse over the button, then as status-shows"},
    {"wait-preview", "<text> [ms]", WaitPreview, "waits until the preview holds the text"},
    {"preview-visible", "[ms]", PreviewVisible,
     "waits until the preview is there, shown, holds a text and the screen shows something drawn in it"},
    {"preview-hash", "", PreviewHash, "prints a hash of the preview's pixels as the screen shows them"},
    {"wait-title", "<title> [ms]", WaitTitle, "waits until a window of that caption is shown"},
    {"gone-title", "<title> [ms]", GoneTitle, "waits until no window of that caption is shown"},
    {"wait-dialog", "<caption> [ms]", WaitDialog, "waits until a dialog box of that caption is shown"},
    {"gone-dialog", "<caption> [ms]", GoneDialog, "waits until no dialog box of that caption is shown"},
    {"dialog-text", "<caption> <id|text>", DialogText,
     "prints the text of a dialog box's control, by its number or its text as shown"},
    {"dialog-checked", "<caption> <id|text>", DialogChecked, "prints \"checked\" or \"unchecked\" for a check box"},
    {"wait-dialog-text", "<caption> <id> <text> [ms]", WaitDialogText,
     "waits until that control of the dialog box holds the text"},
    {"wait-menu", "[ms]", WaitMenu, "waits until a pop-up menu is open"},
    {"gone-menu", "[ms]", GoneMenu, "waits until no pop-up menu is open"},
    {"menu-items", "", MenuItems,
     "prints the open menu's entries as the screen shows them, one a line: \"item\" or \"-\" (a separator), with "
     "its rows"},
    {"menu-shows", "<n> <text>", MenuShows,
     "exit status 0 when the open menu's entry at place n (from 0, separators counted) shows the text"},
    {"menu-has", "<text>", MenuHas, "exit status 0 when an item of the open menu shows the text"},
};

}  // namespace

std::span<const Command> WindowCommands() { return kCommands; }

}  // namespace drive
