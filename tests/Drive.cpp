// Drives a running copy of the program from outside as a person does, for the end-to-end tests
// and the screenshots: it acts only by real input (the mouse moved and clicked, keys struck,
// through SendInput), and it reads whatever a person could see or another program could read:
// windows' places, texts, states and focus, the clipboard. It never sends the program a command
// or a message that acts in a person's stead. A program of its own, it also puts contents on the
// clipboard as any other program would.
//
// Acting, by real input:
//   press <control> [ms]          left click in the middle of a tool-bar button (undo,
//                                 remove-quote-marks, custom, ...), once it is enabled (waits up to ms)
//   rpress <control> [ms]         the same with the right button
//   hover <control>               moves the mouse over a tool-bar button
//   press-dialog <caption> <id|text>   left click in the middle of a control of an open dialog
//                                 box: by its number, or by its text as shown ("Ok", "Aide")
//   press-menu <item text>        left click on the item of the open pop-up menu that shows the text
//   click-at|rclick-at <x> <y>    left or right click at that point of the screen
//   move-to <x> <y>               moves the mouse to that point of the screen
//   press-close [caption]         left click on the close box of the main window, or of the window
//                                 of that caption (a dialog box first)
//   close [ms]                    the same on the main window, then waits until it has gone
//   press-minimise                left click on the main window's minimise box
//   keys <key>...                 strikes keys: Enter, Escape, Space, Tab, F1 ... F12, Home, End,
//                                 Left, Right, Up, Down, Backspace, Delete, Apps (the context-menu
//                                 key), Comma, a letter or a digit,
//                                 each with Ctrl+, Shift+, Alt+ or Win+ before it if wanted (Ctrl+A,
//                                 Shift+End, Win+Alt+V); any other word is typed as text
//   type <text>                   types the text (UTF-8), character by character
//   drag-height <pixels>          drags the window's lower edge to give it that height
//   paste-target <keys> [ms]      opens a window of its own with an empty edit field, puts it in
//                                 front with the focus in the field, strikes the keys (as keys
//                                 does), and prints what the field holds once it has not changed
//                                 for half a second (or after ms)
//   hold-shortcut <keys> <ms>     holds that system-wide shortcut for that long, as another
//                                 program can; prints "held" and its process id once it holds it
// The notification area, as the system draws it:
//   tray-icon                     prints the middle of the program's notification icon on the
//                                 screen and its look, "x y plain" or "x y badge" (the automatic
//                                 mode's green badge); exit status 1 when it shows no icon
//   end-session                   tells the program's window that the session ends (log off), as
//                                 the system does
//   taskbar-restart               takes the program's icon (number 1 of its main window) away, as
//                                 a taskbar that ends does, then tells every window that the
//                                 taskbar is made anew ("TaskbarCreated"), as Explorer does
//   balloon [ms]                  waits until a balloon of the notification area shows; prints
//                                 its left, top, right and bottom
// Reading:
//   wait-window [ms]              waits until the main window is shown
//   wait-gone [ms]                waits until the main window has gone
//   wait-hidden [ms]              waits until the main window is there but hidden
//   wait-minimised [ms]           waits until the main window shows minimised
//   wait-title|gone-title <title> [ms]  waits until a window of that caption is shown, or none is
//   wait-dialog|gone-dialog <caption> [ms]  the same for a dialog box
//   dialog-text <caption> <id|text>    prints the text of a dialog box's control
//   dialog-checked <caption> <id|text> prints "checked" or "unchecked" for a check box
//   wait-dialog-text <caption> <id> <text> [ms]  waits until that control holds the text
//   wait-preview <text> [ms]      waits until the preview holds the text (UTF-8)
//   preview-visible [ms]          waits until the preview is there, shown, holds a text and the
//                                 screen shows something drawn in it
//   preview-hash                  prints a hash of the preview's pixels as the screen shows them
//   enabled <control>             exit status 0 when the tool-bar button is enabled
//   focus                         prints the window that has the program's keyboard focus: its
//                                 class and its control (TMainForm, Button undo, Edit 101...)
//   answers [ms]                  the window handles a message sent to it within the time
//   status                        prints the status bar's window text (empty when it keeps none)
//   status-shows <text> [ms]      waits until the status bar shows the text: its window text when
//                                 it keeps one, else the screen (the text drawn in the font for
//                                 messages gives the same pixels)
//   hint <control> <text> [ms]    moves the mouse over the button, then as status-shows
//   wait-menu [ms] | gone-menu [ms]    waits until a pop-up menu is open, or none is
// The system keeps a menu in its program's memory (under Wine no other program can read it):
// the open menu is read from the screen, an item showing a text when that text, drawn in the
// menu's font and the item's colours, gives the same pixels.
//   menu-items                    prints the open pop-up menu's entries as the screen shows them,
//                                 one a line: "item" or "-" (a separator), with its rows
//   menu-shows <n> <text>         exit status 0 when the entry at place n (from 0, separators
//                                 counted) shows the text
//   menu-has <text>               exit status 0 when an item shows the text
//   topmost|not-topmost [ms]      waits until the window stays in front of the others, or does not
//   rect                          prints the window's left, top, right and bottom
// The accessibility layer, as a screen reader reads it from another program: the object of a
// window's client area that the system gives out for it (AccessibleObjectFromWindow).
//   accessible <control>          prints a tool-bar button's name, role, state, keyboard shortcut
//                                 and default action, one a line ("name: Aide", "role: pushbutton",
//                                 "state: focusable unavailable", "shortcut: F1", "action: Appuyer");
//                                 for the preview its value too ("value: ..."), the text it holds
//   accessible-status             the same for the status bar
//   accessible-do <control>       does a tool-bar button's default action, as a reader does
//   hear <control> [ms]           listens, as a screen reader does, to the events (WinEvents) of
//                                 the program's status bar while the button is clicked by real
//                                 input, until a live-region change: prints each, "namechange"
//                                 or "liveregion", then the status bar's name ("name: ...")
//   tooltip <control> [ms]        moves the mouse over the button and prints the text of the
//                                 tooltip that the program then shows
// The clipboard, as another program:
//   put-rich                      puts a text with its HTML and rich-text forms
//   put-image                     puts a small picture (CF_DIB)
//   put-files                     puts a list of two files (CF_HDROP)
//   put-empty                     empties the clipboard
//   put-text <file>               puts the file's text (UTF-8) as Unicode text, in no other
//                                 format of its own, its line ends as they are (LF alone, CR LF,
//                                 CR alone): as a program from elsewhere copies text
//   copy-as <file> [format] [ms]  copies the file's text as put-text does, from a window of its
//                                 own put in front, with a format of that name beside it when
//                                 given ("XML Spreadsheet"); prints "copied", then keeps the
//                                 window (the clipboard's owner) for ms (5000 unless given). Run
//                                 from a copy of this file named as another program is named
//                                 ("keepassxc.exe"), it is that program's copy
//   text                          prints the clipboard's Unicode text in UTF-8, byte for byte
//   dump                          prints each format: its number, name, size and a hash of its
//                                 bytes (not the mark that the program's writes carry)
//   save-dump <file>              writes the dump to a file
//   same-as <file> [ms]           waits until the dump is the file's; prints both when not
// Colours: what the screen shows, and the system's colour settings, changed as a person's
// choice of colours in the system's settings changes them (every program is told):
//   colours <window> [n]          prints the n (4 unless given) commonest colours of a window as
//                                 the screen shows it, "rrggbb count" a line, the commonest first:
//                                 a tool-bar button by its name, panel (the tool bar), status, preview,
//                                 or any other word a dialog box's caption (its client area)
//   sys-colours                   prints the system's colours that the program draws with, on one
//                                 line, as set-sys-colours takes them (to restore them after)
//   set-sys-colours <name>=<rrggbb>...  sets system colours, as a colour scheme does: face, text,
//                                 gray-text, window, window-text, highlight, highlight-text,
//                                 light, shadow, hot-light
//   dark-mode                     prints on, off or none: the choice of dark colours for programs
//                                 (AppsUseLightTheme 0, 1, or no such value)
//   set-dark on|off|none          stores that choice (none: the value removed) and tells every
//                                 window that it changed ("ImmersiveColorSet"), as the system does
// Exit status 0 on success, 1 on a timeout or a failure, 2 on a usage error.
#include <windows.h>
#include <fcntl.h>
#include <commctrl.h>
#include <oleacc.h>
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Handles.h"
#include "MainWindow.h"
#include "Win32Text.h"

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

std::string_view NameOf(int control) { return kControlNames[static_cast<std::size_t>(control)].name; }

constexpr DWORD kDefaultWait = 10000;

using tes::LockedGlobal;
using tes::OpenedClipboard;
using tes::OwnedBitmap;
using tes::OwnedDC;
using tes::OwnedFont;
using tes::OwnedGdi;
using tes::Selection;
using tes::Utf8;
using tes::Wide;
using tes::WindowDC;

// Waits for a condition, up to ms milliseconds.
template <class Condition>
bool WaitFor(Condition condition, DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(20);
    }
}

//--- finding the windows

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

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// A window's children, their children with them; the top-level windows.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> list;
    EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&list));
    return list;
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

std::optional<int> ControlIndex(std::string_view name) {
    for (int i = 0; i < tes::kControlCount; ++i) {
        if (name == NameOf(i)) return i;
    }
    return std::nullopt;
}

// A tool-bar button: a child of the tool bar's panel, by its control number.
HWND ToolBarButton(HWND main, int control) {
    const HWND panel = ChildOfClass(main, L"TesPanel");
    if (!panel) return nullptr;
    return GetDlgItem(panel, static_cast<int>(tes::MainWindow::CommandId(static_cast<tes::Control>(control))));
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

//--- real input

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

void MoveMouse(int x, int y) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute places run from 0 to 65535 across the screen; the middle of the pixel.
    input.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(x) * 65536 + 32768) / width);
    input.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(y) * 65536 + 32768) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(input);
    Sleep(30);
}

// The mouse comes from beside the place, as a hand's does, then rests on it.
void Approach(int x, int y) {
    MoveMouse(x - 3, y - 2);
    MoveMouse(x, y);
    Sleep(40);
}

void Click(int x, int y, bool right = false) {
    Approach(x, y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    Send(input);
    Sleep(60);
    input.mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    Send(input);
    Sleep(60);
}

POINT Centre(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE: input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY; break;
    default: break;
    }
    if (up) input.ki.dwFlags |= KEYEVENTF_KEYUP;
    Send(input);
    Sleep(25);
}

void TypeText(const std::wstring& text) {
    for (const wchar_t unit : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = static_cast<WORD>(unit);
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        Send(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        Send(input);
        Sleep(25);
    }
}

std::optional<WORD> NamedKey(std::string_view name) {
    static constexpr struct {
        const char* name;
        WORD vk;
    } kKeys[] = {{"Enter", VK_RETURN},   {"Return", VK_RETURN},  {"Escape", VK_ESCAPE}, {"Esc", VK_ESCAPE},
                 {"Space", VK_SPACE},    {"Tab", VK_TAB},        {"Home", VK_HOME},     {"End", VK_END},
                 {"Left", VK_LEFT},      {"Right", VK_RIGHT},    {"Up", VK_UP},         {"Down", VK_DOWN},
                 {"Backspace", VK_BACK}, {"Delete", VK_DELETE},  {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},
                 {"Insert", VK_INSERT},  {"Apps", VK_APPS},      {"Comma", VK_OEM_COMMA}};
    for (const auto& key : kKeys) {
        if (name == key.name) return key.vk;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const int n = std::atoi(std::string(name.substr(1)).c_str());
        if (n >= 1 && n <= 12) return static_cast<WORD>(VK_F1 + n - 1);
    }
    return std::nullopt;
}

// A key with its modifiers (Ctrl+Shift+End), or nothing when the word is a text to type.
// A key as the keys command names it: the modifiers before it ("Ctrl+", "Shift+", "Alt+",
// "Win+"), as virtual keys in their order and as the system's shortcut flags, and the key itself.
// A letter or a digit alone is text, not a key.
struct Chord {
    std::vector<WORD> modifiers;
    UINT flags = 0;  // MOD_CONTROL, MOD_SHIFT, MOD_ALT, MOD_WIN
    WORD key = 0;
};

std::optional<Chord> ChordOf(std::string_view word) {
    static constexpr struct {
        std::string_view prefix;
        WORD vk;
        UINT flag;
    } kModifiers[] = {{"Ctrl+", VK_CONTROL, MOD_CONTROL}, {"Shift+", VK_SHIFT, MOD_SHIFT},
                      {"Alt+", VK_MENU, MOD_ALT},        {"Win+", VK_LWIN, MOD_WIN}};
    Chord chord;
    for (bool more = true; more;) {
        more = false;
        for (const auto& modifier : kModifiers) {
            if (!word.starts_with(modifier.prefix)) continue;
            chord.modifiers.push_back(modifier.vk);
            chord.flags |= modifier.flag;
            word.remove_prefix(modifier.prefix.size());
            more = true;
        }
    }
    std::optional<WORD> vk = NamedKey(word);
    if (!vk && word.size() == 1 && !chord.modifiers.empty() && std::isalnum(static_cast<unsigned char>(word[0]))) {
        vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    if (!vk) return std::nullopt;
    chord.key = *vk;
    return chord;
}

bool StrikeKey(std::string_view word) {
    const auto chord = ChordOf(word);
    if (!chord) return false;
    for (const WORD m : chord->modifiers) Key(m, false);
    Key(chord->key, false);
    Key(chord->key, true);
    for (auto m = chord->modifiers.rbegin(); m != chord->modifiers.rend(); ++m) Key(*m, true);
    return true;
}

// The close box: the rightmost box of the caption.
POINT CloseBox(HWND hwnd) {
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    GetWindowInfo(hwnd, &info);
    const int box = GetSystemMetrics(SM_CXSIZE);
    return {info.rcWindow.right - static_cast<int>(info.cxWindowBorders) - box / 2,
            info.rcWindow.top + static_cast<int>(info.cyWindowBorders) + GetSystemMetrics(SM_CYCAPTION) / 2};
}

//--- the menu's items, as the screen shows them
//
// The system keeps a menu in the memory of the program that made it: another program cannot
// read its items everywhere (Wine refuses). The open menu is read from the screen instead: its
// separators are lines across it, its items bands of text between them; an item shows a text
// when the text, drawn in the menu's font and the item's colours, gives the same pixels.

// A picture of a part of the screen, 32 bits a pixel, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture Capture(HDC source, int left, int top, int width, int height) {
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const OwnedDC memoryDc(CreateCompatibleDC(source));
    const HDC memory = memoryDc.Get();
    const OwnedBitmap bitmap(CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const Selection selected(memory, bitmap.Get());
    BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
    GdiFlush();
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = static_cast<const std::uint32_t*>(bits)[i] & 0xFFFFFF;
    }
    return picture;
}

int Distance(std::uint32_t a, std::uint32_t b) {
    auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    return std::abs(channel(a, 16) - channel(b, 16)) + std::abs(channel(a, 8) - channel(b, 8)) +
           std::abs(channel(a, 0) - channel(b, 0));
}

struct MenuEntry {
    bool separator = false;
    int top = 0, bottom = 0;  // rows of the menu's client area, bottom excluded
};

struct MenuView {
    HWND window = nullptr;
    POINT origin{};  // the client area's top-left corner on the screen
    Picture picture;
    std::uint32_t background = 0;
    std::vector<MenuEntry> entries;
};

constexpr int kMenuFrame = 3;

MenuView ReadMenu(HWND window) {
    MenuView view;
    view.window = window;
    RECT client;
    GetClientRect(window, &client);
    ClientToScreen(window, &view.origin);
    view.picture = Capture(WindowDC(nullptr).Get(), view.origin.x, view.origin.y, client.right, client.bottom);
    const Picture& p = view.picture;
    if (p.width <= 0 || p.height <= 0) return view;
    // The background: the commonest colour.
    std::vector<std::pair<std::uint32_t, int>> counts;
    for (const std::uint32_t c : p.pixels) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == c; });
        if (it == counts.end()) {
            counts.emplace_back(c, 1);
        } else if (++it->second > static_cast<int>(p.pixels.size()) / 2) {
            break;
        }
    }
    view.background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    // Each row: blank, a line across the menu (a separator's, or a highlighted item's), or text.
    enum class Row { Blank, Across, Text };
    std::vector<Row> rows(static_cast<std::size_t>(p.height), Row::Blank);
    // The frame that the menu may draw inside its client area is left out.
    const int inner = p.width - 2 * kMenuFrame;
    for (int y = 0; y < p.height; ++y) {
        int ink = 0;
        for (int x = kMenuFrame; x < p.width - kMenuFrame; ++x) ink += p.At(x, y) != view.background;
        if (ink * 10 >= inner * 7) {
            rows[static_cast<std::size_t>(y)] = Row::Across;
        } else if (ink > 0) {
            rows[static_cast<std::size_t>(y)] = Row::Text;
        }
    }
    // Runs of rows that are not blank; a thin run across the menu is a separator; a highlighted
    // item is a thick run across it.
    for (int y = 0; y < p.height;) {
        const Row kind = rows[static_cast<std::size_t>(y)];
        if (kind == Row::Blank) {
            ++y;
            continue;
        }
        int end = y;
        if (kind == Row::Across) {
            while (end < p.height && rows[static_cast<std::size_t>(end)] == Row::Across) ++end;
            // Rows of text that a highlight frames belong to it.
        } else {
            while (end < p.height && rows[static_cast<std::size_t>(end)] == Row::Text) ++end;
        }
        // The frame's top and bottom lines are no entries.
        if (y >= kMenuFrame && end <= p.height - kMenuFrame) {
            view.entries.push_back({kind == Row::Across && end - y <= 4, y, end});
        }
        y = end;
    }
    return view;
}

// How far the rows top to bottom of a picture are from showing the text, drawn in that font
// with those DrawText flags: the share of the drawn text's box whose pixels differ, 0 when they
// show it. Any ink right of the text counts against it: a longer text is not this one.
double Mismatch(const Picture& p, int bandTop, int bandBottom, const std::wstring& text, const LOGFONTW& face,
                UINT flags) {
    const MenuEntry entry{false, bandTop, bandBottom};
    // The band's colours: its background, and the colour farthest from it (the ink's own).
    const std::uint32_t background = p.At(p.width - 3, (entry.top + entry.bottom) / 2);
    std::uint32_t ink = background;
    for (int y = entry.top; y < entry.bottom; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (Distance(p.At(x, y), background) > Distance(ink, background)) ink = p.At(x, y);
        }
    }
    // The text in the font, in those colours.
    const OwnedFont font(CreateFontIndirectW(&face));
    const WindowDC screen(nullptr);
    const OwnedDC memoryDc(CreateCompatibleDC(screen.Get()));
    const HDC memory = memoryDc.Get();
    const int width = p.width, height = entry.bottom - entry.top + 16;
    const OwnedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    const Selection selectedBitmap(memory, bitmap.Get()), selectedFont(memory, font.Get());
    auto colorref = [](std::uint32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); };
    const OwnedGdi<HBRUSH> brush(CreateSolidBrush(colorref(background)));
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush.Get());
    SetTextColor(memory, colorref(ink));
    SetBkMode(memory, TRANSPARENT);
    RECT box{0, 8, width, height};
    DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_TOP | DT_SINGLELINE | flags);
    const Picture drawn = Capture(memory, 0, 0, width, height);
    // The drawn text's ink box.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (drawn.At(x, y) == background) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return 1.0;
    const int boxWidth = right - left + 1, boxHeight = bottom - top + 1;
    // Every place of the box in the band; the best one counts. What lies right of the box
    // within the band must be blank: a longer text is not this one.
    double best = 1.0;
    for (int dy = entry.top - 2; dy + boxHeight <= entry.bottom + 2; ++dy) {
        if (dy < 0 || dy + boxHeight > p.height) continue;
        for (int dx = 0; dx + boxWidth <= p.width; ++dx) {
            int wrong = 0;
            for (int y = 0; y < boxHeight && wrong <= boxWidth * boxHeight / 10; ++y) {
                for (int x = 0; x < boxWidth; ++x) {
                    wrong += Distance(p.At(dx + x, dy + y), drawn.At(left + x, top + y)) > 60;
                }
            }
            int beyond = 0;
            for (int y = entry.top; y < entry.bottom; ++y) {
                for (int x = dx + boxWidth + 1; x < p.width - 2; ++x) beyond += Distance(p.At(x, y), background) > 60;
            }
            const double score = static_cast<double>(wrong + beyond) / (boxWidth * boxHeight);
            best = std::min(best, score);
        }
    }
    return best;
}

// A text that differs by one character leaves more than 0.5% of its box wrong.
constexpr double kSameText = 0.002;

NONCLIENTMETRICSW SystemFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

// A menu's item: drawn in the menu font, its accelerator's mark underlining.
double Mismatch(const MenuView& view, const MenuEntry& entry, const std::wstring& text) {
    return Mismatch(view.picture, entry.top, entry.bottom, text, SystemFonts().lfMenuFont, 0);
}

// A window's client area as the screen shows it.
Picture CaptureClient(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{};
    ClientToScreen(hwnd, &origin);
    return Capture(WindowDC(nullptr).Get(), origin.x, origin.y, client.right, client.bottom);
}

// The status bar's text, in the window's font for messages, below the line at its top.
constexpr int kStatusLine = 2;
double StatusMismatch(HWND status, const std::wstring& text) {
    const Picture picture = CaptureClient(status);
    if (picture.height <= kStatusLine + 2 || picture.width < 8) return 1.0;
    return Mismatch(picture, kStatusLine, picture.height, text, SystemFonts().lfMessageFont, DT_NOPREFIX);
}

// True when the picture holds more than one colour: something is drawn on its background.
bool Drawn(const Picture& picture) {
    return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                       [&](std::uint32_t c) { return c != picture.pixels.front(); });
}

//--- the clipboard

OpenedClipboard OpenTheClipboard() {
    OpenedClipboard clipboard;
    WaitFor([&] { return static_cast<bool>(clipboard = OpenedClipboard(nullptr)); }, 5000);
    return clipboard;
}

std::string FormatName(UINT format) {
    static constexpr struct {
        UINT id;
        const char* name;
    } kStandard[] = {{CF_TEXT, "CF_TEXT"},
                     {CF_BITMAP, "CF_BITMAP"},
                     {CF_METAFILEPICT, "CF_METAFILEPICT"},
                     {CF_SYLK, "CF_SYLK"},
                     {CF_DIF, "CF_DIF"},
                     {CF_TIFF, "CF_TIFF"},
                     {CF_OEMTEXT, "CF_OEMTEXT"},
                     {CF_DIB, "CF_DIB"},
                     {CF_PALETTE, "CF_PALETTE"},
                     {CF_PENDATA, "CF_PENDATA"},
                     {CF_RIFF, "CF_RIFF"},
                     {CF_WAVE, "CF_WAVE"},
                     {CF_UNICODETEXT, "CF_UNICODETEXT"},
                     {CF_ENHMETAFILE, "CF_ENHMETAFILE"},
                     {CF_HDROP, "CF_HDROP"},
                     {CF_LOCALE, "CF_LOCALE"},
                     {CF_DIBV5, "CF_DIBV5"},
                     {CF_OWNERDISPLAY, "CF_OWNERDISPLAY"},
                     {CF_DSPTEXT, "CF_DSPTEXT"},
                     {CF_DSPBITMAP, "CF_DSPBITMAP"},
                     {CF_DSPMETAFILEPICT, "CF_DSPMETAFILEPICT"},
                     {CF_DSPENHMETAFILE, "CF_DSPENHMETAFILE"}};
    for (const auto& f : kStandard) {
        if (f.id == format) return f.name;
    }
    wchar_t name[256] = {};
    if (GetClipboardFormatNameW(format, name, 256) > 0) return Utf8(name);
    return "#" + std::to_string(format);
}

// The bytes of one format: a memory block's, or those that describe a picture or a metafile.
std::optional<std::vector<std::uint8_t>> FormatBytes(UINT format) {
    const HANDLE data = GetClipboardData(format);
    if (!data) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    auto append = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    switch (format) {
    case CF_BITMAP:
    case CF_DSPBITMAP: {
        const auto bitmap = static_cast<HBITMAP>(data);
        BITMAP info{};
        GetObjectW(bitmap, sizeof info, &info);
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = info.bmWidth;
        header.biHeight = info.bmHeight;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.bmWidth) * std::abs(info.bmHeight) * 4);
        GetDIBits(WindowDC(nullptr).Get(), bitmap, 0, static_cast<UINT>(std::abs(info.bmHeight)), pixels.data(),
                  reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
        append(&info.bmWidth, sizeof info.bmWidth);
        append(&info.bmHeight, sizeof info.bmHeight);
        append(pixels.data(), pixels.size());
        return bytes;
    }
    case CF_PALETTE: {
        const auto palette = static_cast<HPALETTE>(data);
        const UINT n = GetPaletteEntries(palette, 0, 0, nullptr);
        std::vector<PALETTEENTRY> entries(n);
        GetPaletteEntries(palette, 0, n, entries.data());
        append(entries.data(), entries.size() * sizeof(PALETTEENTRY));
        return bytes;
    }
    case CF_ENHMETAFILE:
    case CF_DSPENHMETAFILE: {
        const auto metafile = static_cast<HENHMETAFILE>(data);
        bytes.resize(GetEnhMetaFileBits(metafile, 0, nullptr));
        GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
        return bytes;
    }
    case CF_METAFILEPICT:
    case CF_DSPMETAFILEPICT: {
        const LockedGlobal locked(data);
        const auto* picture = static_cast<const METAFILEPICT*>(locked.Data());
        if (!picture) return bytes;
        append(&picture->mm, sizeof picture->mm);
        append(&picture->xExt, sizeof picture->xExt);
        append(&picture->yExt, sizeof picture->yExt);
        std::vector<std::uint8_t> bits(GetMetaFileBitsEx(picture->hMF, 0, nullptr));
        GetMetaFileBitsEx(picture->hMF, static_cast<UINT>(bits.size()), bits.data());
        append(bits.data(), bits.size());
        return bytes;
    }
    default: {
        const SIZE_T size = GlobalSize(data);
        const LockedGlobal locked(data);
        if (const void* p = locked.Data()) append(p, size);
        return bytes;
    }
    }
}

std::uint64_t Hash(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::optional<std::string> Dump() {
    const OpenedClipboard open = OpenTheClipboard();
    if (!open) return std::nullopt;
    std::ostringstream out;
    const UINT ownMark = RegisterClipboardFormatW(L"Tessarel.OwnContent");
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        if (format == ownMark) continue;
        out << format << '\t' << FormatName(format) << '\t';
        if (format == CF_OWNERDISPLAY) {
            out << "-\n";
            continue;
        }
        const auto bytes = FormatBytes(format);
        if (!bytes) {
            out << "unavailable\n";
            continue;
        }
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Hash(*bytes)));
        out << bytes->size() << '\t' << hash << '\n';
    }
    return out.str();
}

HGLOBAL Global(const void* data, std::size_t size) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    std::memcpy(LockedGlobal(block).Data(), data, size);
    return block;
}

// Replaces the clipboard's content by these formats, as any program copying does.
bool Put(const std::vector<std::pair<UINT, std::string>>& formats) {
    const OpenedClipboard open = OpenTheClipboard();
    if (!open) return false;
    bool ok = EmptyClipboard() != FALSE;
    for (const auto& [format, bytes] : formats) {
        const HGLOBAL block = Global(bytes.data(), bytes.size());
        ok = ok && block && SetClipboardData(format, block);
    }
    return ok;
}

std::string Bytes(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

// The HTML clipboard format: a header of offsets, then the page.
std::string HtmlFormat(const std::string& fragment) {
    const std::string before = "<html><body>\r\n<!--StartFragment-->";
    const std::string after = "<!--EndFragment-->\r\n</body></html>";
#define TES_HTML_HEADER \
    "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n"
    char header[256];
    const int headerSize = std::snprintf(header, sizeof header, TES_HTML_HEADER, std::size_t{0}, std::size_t{0},
                                         std::size_t{0}, std::size_t{0});
    const std::size_t startHtml = static_cast<std::size_t>(headerSize);
    const std::size_t startFragment = startHtml + before.size();
    const std::size_t endFragment = startFragment + fragment.size();
    const std::size_t endHtml = endFragment + after.size();
    std::snprintf(header, sizeof header, TES_HTML_HEADER, startHtml, endHtml, startFragment, endFragment);
#undef TES_HTML_HEADER
    return std::string(header) + before + fragment + after + std::string(1, '\0');
}

bool PutRich() {
    const std::wstring text = L"> Bonjour \u00e0 tous,\r\n> voici le texte.\r\n";
    const std::string html = HtmlFormat(
        "<blockquote>Bonjour \xc3\xa0 tous,<br>voici le <b>texte</b>.</blockquote>");
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 > Bonjour \\'e0 tous,\\par\n> voici le "
        "{\\b texte}.\\par\n}";
    return Put({{CF_UNICODETEXT, Bytes(text)},
                {RegisterClipboardFormatW(L"HTML Format"), html},
                {RegisterClipboardFormatW(L"Rich Text Format"), rtf + std::string(1, '\0')}});
}

bool PutImage() {
    // Four by three pixels, 24 bits, each of its own colour; rows of 12 bytes, no padding.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 4;
    header.biHeight = 3;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = 36;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (int i = 0; i < 36; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
    return Put({{CF_DIB, bytes}});
}

bool PutFiles() {
    DROPFILES files{};
    files.pFiles = sizeof files;
    files.fWide = TRUE;
    std::string bytes(reinterpret_cast<const char*>(&files), sizeof files);
    const std::wstring paths = std::wstring(L"C:\\windows\\win.ini") + L'\0' + L"C:\\windows\\system.ini" + L'\0';
    bytes += Bytes(paths);  // and the final NUL
    return Put({{CF_HDROP, bytes}});
}

// The file's UTF-8 text as Unicode text, unit for unit: no line end is changed, nothing added.
// A file that is not UTF-8, or that holds a NUL (where the clipboard's text would end), is
// refused.
std::optional<std::wstring> FileText(const std::string& path, std::string& error);
void Pump(DWORD ms);

std::optional<std::string> PutText(const std::string& path) {
    std::string error;
    const auto text = FileText(path, error);
    if (!text) return error;
    if (!Put({{CF_UNICODETEXT, Bytes(*text)}})) return "could not put the text";
    return std::nullopt;
}

// The file's UTF-8 text, unit for unit; nothing, and why in error, when it is not to be had.
std::optional<std::wstring> FileText(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return error = "cannot read " + path, std::nullopt;
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string utf8 = bytes.str();
    if (utf8.find('\0') != std::string::npos) return error = path + " holds a NUL", std::nullopt;
    std::wstring text;
    if (!utf8.empty()) {
        const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                          nullptr, 0);
        if (n <= 0) return error = path + " is not UTF-8", std::nullopt;
        text.resize(static_cast<std::size_t>(n));
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    }
    return text;
}

// Copies a file's text from a window of this program's own, in front, as an editor does: the
// window owns the clipboard's content while it lasts.
std::optional<std::string> CopyAs(const std::string& path, const std::string& format, DWORD ms) {
    std::string error;
    const auto text = FileText(path, error);
    if (!text) return error;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND window = CreateWindowExW(0, L"STATIC", L"Tessarel copier", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 350, 350,
                                        300, 120, nullptr, nullptr, instance, nullptr);
    if (!window) return "cannot open a window";
    SetForegroundWindow(window);
    Pump(100);
    bool put = false;
    WaitFor([&] { return put = OpenClipboard(window) != FALSE; }, 5000);
    if (!put) return DestroyWindow(window), "cannot open the clipboard";
    put = EmptyClipboard() != FALSE;
    const std::string bytes = Bytes(*text);
    const HGLOBAL block = Global(bytes.data(), bytes.size());
    put = put && block && SetClipboardData(CF_UNICODETEXT, block);
    if (!format.empty()) {
        const std::string cells = "1\t2\r\n3\t4\r\n";
        const HGLOBAL extra = Global(cells.data(), cells.size() + 1);
        put = put && extra && SetClipboardData(RegisterClipboardFormatW(Wide(format).c_str()), extra);
    }
    CloseClipboard();
    if (!put) return DestroyWindow(window), "could not put the text";
    std::puts("copied");
    std::fflush(stdout);
    Pump(ms);
    DestroyWindow(window);
    return std::nullopt;
}

std::optional<std::string> ClipboardText() {
    const OpenedClipboard open = OpenTheClipboard();
    if (!open) return std::nullopt;
    std::string text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const LockedGlobal locked(data);
        if (const auto* p = static_cast<const wchar_t*>(locked.Data())) {
            const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
            text = Utf8(std::wstring_view(p, wcsnlen(p, capacity)));
        }
    }
    return text;
}

//--- colours

struct SystemColourName {
    const char* name;
    int index;
};
constexpr SystemColourName kSystemColours[] = {
    {"face", COLOR_BTNFACE},       {"text", COLOR_BTNTEXT},           {"gray-text", COLOR_GRAYTEXT},
    {"window", COLOR_WINDOW},      {"window-text", COLOR_WINDOWTEXT}, {"highlight", COLOR_HIGHLIGHT},
    {"highlight-text", COLOR_HIGHLIGHTTEXT}, {"light", COLOR_BTNHIGHLIGHT}, {"shadow", COLOR_BTNSHADOW},
    {"hot-light", COLOR_HOTLIGHT}};

std::string HexColour(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

std::string SysColours() {
    std::string line;
    for (const auto& c : kSystemColours) {
        const COLORREF ref = GetSysColor(c.index);
        if (!line.empty()) line += ' ';
        line += std::string(c.name) + "=" +
                HexColour((GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref));
    }
    return line;
}

// name=rrggbb ... into SetSysColors; false on a word it does not know.
bool SetSysColours(const std::vector<std::string>& words) {
    std::vector<int> indexes;
    std::vector<COLORREF> colours;
    for (const std::string& word : words) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos || word.size() != equals + 7) return false;
        const auto known = std::find_if(std::begin(kSystemColours), std::end(kSystemColours),
                                        [&](const auto& c) { return word.compare(0, equals, c.name) == 0; });
        if (known == std::end(kSystemColours)) return false;
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(word.c_str() + equals + 1, &end, 16);
        if (*end) return false;
        indexes.push_back(known->index);
        colours.push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    return SetSysColors(static_cast<int>(indexes.size()), indexes.data(), colours.data()) != FALSE;
}

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightTheme[] = L"AppsUseLightTheme";

std::string DarkMode() {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS) {
        return "none";
    }
    return value == 0 ? "on" : "off";
}

bool SetDark(const std::string& state) {
    if (state != "on" && state != "off" && state != "none") return false;
    if (state == "none") {
        const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme);
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
    } else {
        const DWORD value = state == "on" ? 0 : 1;
        if (RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, REG_DWORD, &value, sizeof value) !=
            ERROR_SUCCESS) {
            return false;
        }
    }
    // As the system does after the user's choice: every top-level window hears of it.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 5000, &result);
    return true;
}

// The commonest colours of a picture, the commonest first.
std::vector<std::pair<std::uint32_t, int>> CommonestColours(const Picture& picture) {
    std::vector<std::pair<std::uint32_t, int>> counts;
    std::vector<std::uint32_t> sorted = picture.pixels;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        counts.emplace_back(sorted[i], static_cast<int>(j - i));
        i = j;
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return counts;
}

//--- the notification area and the system-wide shortcuts

// The notification area is part of the taskbar's window, which draws its icons itself, side by
// side from its right end. The program's icon is found by its pixels: the rightmost stretch of
// columns that differ from the taskbar's face, in the band's middle.
struct TrayIconSeen {
    POINT at{};
    bool badge = false;  // the automatic mode's green badge shows in it
};

std::optional<TrayIconSeen> TrayIcon() {
    const HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!tray || !IsWindowVisible(tray)) return std::nullopt;
    RECT r{};
    GetWindowRect(tray, &r);
    const int width = std::min<int>(r.right - r.left, 200), height = r.bottom - r.top;
    const WindowDC screen(nullptr);
    const Picture picture = Capture(screen.Get(), r.right - width, r.top, width, height);
    const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t faceRgb = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
    auto marked = [&](int x) {
        for (int y = 0; y < height; ++y)
            if (Distance(picture.At(x, y), faceRgb) > 60) return true;
        return false;
    };
    int right = width - 1;
    while (right >= 0 && !marked(right)) --right;
    if (right < 0) return std::nullopt;
    int left = right;
    while (left > 0 && marked(left - 1)) --left;
    TrayIconSeen seen;
    seen.at = {r.right - width + (left + right) / 2, r.top + height / 2};
    for (int x = left; x <= right; ++x)
        for (int y = 0; y < height; ++y)
            if (Distance(picture.At(x, y), 0x168C38) < 40) seen.badge = true;
    return seen;
}

// Handles this thread's messages for a while.
void Pump(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

bool HoldShortcut(const std::string& keys, DWORD ms) {
    const auto chord = ChordOf(keys);
    if (!chord || chord->flags == 0 || !RegisterHotKey(nullptr, 1, chord->flags, chord->key)) return false;
    std::printf("held %lu\n", GetCurrentProcessId());
    std::fflush(stdout);
    Pump(ms);
    UnregisterHotKey(nullptr, 1);
    return true;
}


std::optional<std::string> PasteTarget(const std::string& keys, DWORD ms) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND frame = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"Tessarel paste target", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       300, 300, 400, 200, nullptr, nullptr, instance, nullptr);
    const HWND window = frame ? CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0,
                                                0, 380, 150, frame, nullptr, instance, nullptr)
                              : nullptr;
    if (!window) return std::nullopt;
    SetForegroundWindow(frame);
    SetFocus(window);
    Pump(300);
    if (!WaitFor([&] { Pump(20); return GetForegroundWindow() == frame && GetFocus() == window; }, 3000)) {
        DestroyWindow(frame);
        return std::nullopt;
    }
    if (!StrikeKey(keys)) TypeText(Wide(keys));
    // Until the field has held the same text for half a second, or the time is up.
    const ULONGLONG end = GetTickCount64() + ms;
    std::string seen = Utf8(tes::WindowText(window));
    ULONGLONG since = GetTickCount64();
    while (GetTickCount64() < end) {
        Pump(50);
        const std::string now = Utf8(tes::WindowText(window));
        if (now != seen) {
            seen = now;
            since = GetTickCount64();
        } else if (!seen.empty() && GetTickCount64() - since >= 500) {
            break;
        }
    }
    DestroyWindow(frame);
    return seen;
}

int Usage() {
    std::fputs(
        "usage: tessarel-drive press|rpress|hover <control> | press-dialog <caption> <id|text> | press-menu <text> | "
        "press-close [caption] | close | keys <key>... | type <text> | drag-height <px> | wait-window | wait-gone | "
        "wait-title|gone-title|wait-dialog|gone-dialog <caption> | dialog-text|dialog-checked <caption> <id|text> | "
        "wait-minimised | "
        "wait-dialog-text <caption> <id> <text> | wait-preview <text> | preview-visible | enabled <control> | focus | "
        "status | status-shows <text> | hint <control> <text> | wait-menu | gone-menu | menu-items | "
        "menu-shows <n> <text> | menu-has <text> | topmost | not-topmost | rect | put-rich | put-image | "
        "put-files | put-empty | put-text <file> | copy-as <file> [format] [ms] | text | dump | save-dump <file> | same-as <file> | "
        "colours <window> [n] | sys-colours | set-sys-colours <name>=<rrggbb>... | dark-mode | set-dark on|off|none | "
        "accessible <control> | accessible-status | accessible-do <control> | hear <control> | tooltip <control>   [ms]\n",
        stderr);
    return 2;
}

std::string PreviewText(HWND main) {
    const HWND edit = Preview(main);
    if (!edit) return {};
    return Utf8(TextOf(edit).value_or(L""));
}

HWND StatusBar(HWND main) { return ChildOfClass(main, L"TesStatus"); }

// Waits until the status bar shows the text: read as its window text when it keeps one, from
// the screen otherwise.
int StatusShows(HWND main, const std::string& text, DWORD ms) {
    const HWND status = StatusBar(main);
    if (!status) {
        std::fputs("tessarel-drive: there is no status bar\n", stderr);
        return 1;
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
    return 1;
}

//--- the accessibility layer

std::string RoleName(long role) {
    switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON: return "pushbutton";
    case ROLE_SYSTEM_CHECKBUTTON: return "checkbutton";
    case ROLE_SYSTEM_STATUSBAR: return "statusbar";
    case ROLE_SYSTEM_TEXT: return "text";
    case ROLE_SYSTEM_CLIENT: return "client";
    default: return std::to_string(role);
    }
}

std::string StateNames(long state) {
    static constexpr struct {
        long flag;
        const char* name;
    } kStates[] = {{STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSED, "focused"},
                   {STATE_SYSTEM_PRESSED, "pressed"},         {STATE_SYSTEM_CHECKED, "checked"},
                   {STATE_SYSTEM_READONLY, "readonly"},       {STATE_SYSTEM_HOTTRACKED, "hottracked"},
                   {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
                   {STATE_SYSTEM_FOCUSABLE, "focusable"}};
    std::string names;
    for (const auto& s : kStates) {
        if (!(state & s.flag)) continue;
        names += names.empty() ? "" : " ";
        names += s.name;
        state &= ~s.flag;
    }
    if (state) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%lx", static_cast<unsigned long>(state));
        names += names.empty() ? rest : std::string(" ") + rest;
    }
    return names.empty() ? "normal" : names;
}

// A reference to an interface, given back at the end.
template <class Interface>
struct Held {
    Interface* p = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (p) p->Release();
    }
};

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// One of the object's texts, or nothing when it has none.
std::optional<std::string> AskText(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    const HRESULT result = (object->*question)(Self(), &text);
    if (result != S_OK || !text) {
        SysFreeString(text);
        return std::nullopt;
    }
    std::string utf8 = Utf8(std::wstring_view(text, SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

std::optional<long> AskNumber(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT, VARIANT*)) {
    VARIANT answer;
    VariantInit(&answer);
    const HRESULT result = (object->*question)(Self(), &answer);
    std::optional<long> number;
    if (result == S_OK && answer.vt == VT_I4) number = answer.lVal;
    VariantClear(&answer);
    return number;
}

// What the window's client object says, as lines "part: text"; a part that it lacks is left out.
std::optional<std::string> Describe(HWND window, bool withValue) {
    Held<IAccessible> object;
    const HRESULT result =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&object.p));
    if (FAILED(result) || !object.p) return std::nullopt;
    std::string lines;
    auto line = [&](const char* part, const std::optional<std::string>& text) {
        if (text) lines += std::string(part) + ": " + *text + "\n";
    };
    line("name", AskText(object.p, &IAccessible::get_accName));
    const auto role = AskNumber(object.p, &IAccessible::get_accRole);
    line("role", role ? std::optional(RoleName(*role)) : std::nullopt);
    const auto state = AskNumber(object.p, &IAccessible::get_accState);
    line("state", state ? std::optional(StateNames(*state)) : std::nullopt);
    line("shortcut", AskText(object.p, &IAccessible::get_accKeyboardShortcut));
    line("action", AskText(object.p, &IAccessible::get_accDefaultAction));
    if (withValue) line("value", AskText(object.p, &IAccessible::get_accValue));
    return lines;
}

// The events of the program's status bar, as a reader hears them, while a click goes on.
struct Listener {
    HWND status = nullptr;
    std::vector<std::string> heard;  // "namechange", "liveregion"
    bool liveRegion = false;
};
Listener* listener = nullptr;

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG, DWORD, DWORD) {
    if (!listener || hwnd != listener->status || object != OBJID_CLIENT) return;
    // Only noted: a call to the program from here would let the next events in before this one.
    if (event == EVENT_OBJECT_NAMECHANGE) listener->heard.push_back("namechange");
    if (event == EVENT_OBJECT_LIVEREGIONCHANGED) {
        listener->heard.push_back("liveregion");
        listener->liveRegion = true;
    }
}

}  // namespace

int wmain(int argc, wchar_t** wideArgv) {
    // What is printed goes out byte for byte; the arguments in UTF-8, whatever the ANSI code page.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(Utf8(wideArgv[i]));
    if (argc < 2) return Usage();
    const std::string command = args[1];
    auto timeout = [&](std::size_t index) {
        return args.size() > index ? static_cast<DWORD>(std::atoi(args[index].c_str())) : kDefaultWait;
    };
    auto fail = [](const std::string& message) {
        std::fprintf(stderr, "tessarel-drive: %s\n", message.c_str());
        return 1;
    };

    //--- what needs no window of the program

    if (command == "wait-window") {
        return WaitFor([] { return FindMain() && IsWindowVisible(FindMain()); }, timeout(2)) ? 0
                                                                                            : fail("no window shown");
    }
    if (command == "wait-minimised") {
        return WaitFor([] { return FindMain() && IsWindowVisible(FindMain()) && IsIconic(FindMain()); }, timeout(2))
                   ? 0
                   : fail("the window is not minimised");
    }
    if (command == "wait-hidden") {
        return WaitFor([] { return FindMain() && !IsWindowVisible(FindMain()); }, timeout(2)) ? 0
                                                                                             : fail("the window is not hidden");
    }
    if (command == "wait-gone") {
        return WaitFor([] { return !FindMain(); }, timeout(2)) ? 0 : fail("the window is still there");
    }
    if ((command == "wait-title" || command == "gone-title" || command == "wait-dialog" || command == "gone-dialog") &&
        args.size() >= 3) {
        const std::wstring title = Wide(args[2]);
        const bool shown = command.starts_with("wait");
        const bool dialog = command.ends_with("dialog");
        const bool done = WaitFor(
            [&] {
                const HWND w = dialog ? FindDialog(title) : TopWindow(nullptr, title);
                return shown == (w != nullptr);
            },
            timeout(3));
        return done ? 0 : fail("waited in vain for \"" + args[2] + "\" " + (shown ? "to show" : "to go"));
    }
    if (command == "end-session") {
        const HWND main = FindMain();
        if (!main) return fail("the program's window is not there");
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
        SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
        return 0;
    }
    if (command == "taskbar-restart") {
        // As when the taskbar is made anew: the icons it showed are gone, and every top-level
        // window hears of the new one.
        const HWND main = FindMain();
        if (!main) return fail("the program's window is not there");
        NOTIFYICONDATAW gone{};
        gone.cbSize = sizeof gone;
        gone.hWnd = main;
        gone.uID = 1;
        Shell_NotifyIconW(NIM_DELETE, &gone);
        if (!WaitFor([] { return !TrayIcon(); }, 3000)) return fail("the program's icon cannot be taken away");
        SendNotifyMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
        return 0;
    }
    if (command == "tray-icon") {
        const auto icon = TrayIcon();
        if (!icon) return fail("the notification area shows no icon");
        std::printf("%ld %ld %s\n", icon->at.x, icon->at.y, icon->badge ? "badge" : "plain");
        return 0;
    }
    if (command == "balloon") {
        // A balloon of the notification area: a tooltip window of the taskbar's program, shown.
        const HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
        DWORD trayProcess = 0;
        if (tray) GetWindowThreadProcessId(tray, &trayProcess);
        HWND found = nullptr;
        const bool shown = WaitFor(
            [&] {
                found = nullptr;
                for (HWND w = FindWindowExW(nullptr, nullptr, L"tooltips_class32", nullptr); w && !found;
                     w = FindWindowExW(nullptr, w, L"tooltips_class32", nullptr)) {
                    DWORD process = 0;
                    GetWindowThreadProcessId(w, &process);
                    if (process == trayProcess && IsWindowVisible(w)) found = w;
                }
                return found != nullptr;
            },
            timeout(2));
        if (!shown) return fail("no balloon shows");
        RECT r{};
        GetWindowRect(found, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == "paste-target" && args.size() >= 3) {
        const auto text = PasteTarget(args[2], timeout(3));
        if (!text) return fail("the target window could not take the focus");
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    if (command == "hold-shortcut" && args.size() == 4) return HoldShortcut(args[2], timeout(3)) ? 0 : fail("cannot hold " + args[2]);
    if (command == "move-to" && args.size() == 4) {
        Approach(std::atoi(args[2].c_str()), std::atoi(args[3].c_str()));
        return 0;
    }
    if ((command == "click-at" || command == "rclick-at") && args.size() >= 4) {
        // A click at a point of the screen: the notification icon, say.
        Click(std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), command == "rclick-at");
        return 0;
    }
    if (command == "put-rich") return PutRich() ? 0 : fail("could not put the rich content");
    if (command == "put-image") return PutImage() ? 0 : fail("could not put the picture");
    if (command == "put-files") return PutFiles() ? 0 : fail("could not put the files");
    if (command == "put-empty") return Put({}) ? 0 : fail("could not empty the clipboard");
    if (command == "put-text" && args.size() == 3) {
        const auto error = PutText(args[2]);
        return error ? fail(*error) : 0;
    }
    if (command == "copy-as" && args.size() >= 3) {
        const auto error = CopyAs(args[2], args.size() >= 4 ? args[3] : std::string(),
                                  args.size() >= 5 ? static_cast<DWORD>(std::atoi(args[4].c_str())) : 5000);
        return error ? fail(*error) : 0;
    }
    if (command == "text") {
        const auto text = ClipboardText();
        if (!text) return fail("the clipboard cannot be opened");
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    if (command == "dump" || (command == "save-dump" && args.size() >= 3)) {
        const auto dump = Dump();
        if (!dump) return fail("the clipboard cannot be opened");
        if (command == "dump") {
            std::fwrite(dump->data(), 1, dump->size(), stdout);
            return 0;
        }
        std::ofstream(args[2], std::ios::binary) << *dump;
        return 0;
    }
    if (command == "same-as" && args.size() >= 3) {
        std::ifstream file(args[2], std::ios::binary);
        std::stringstream wanted;
        wanted << file.rdbuf();
        std::string last;
        const bool same = WaitFor(
            [&] {
                last = Dump().value_or("(the clipboard cannot be opened)\n");
                return last == wanted.str();
            },
            timeout(3));
        if (!same) {
            std::printf("the clipboard holds:\n%sinstead of:\n%s", last.empty() ? "(nothing)\n" : last.c_str(),
                        wanted.str().empty() ? "(nothing)\n" : wanted.str().c_str());
        }
        return same ? 0 : 1;
    }
    if (command == "keys" && args.size() >= 3) {
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (!StrikeKey(args[i])) TypeText(Wide(args[i]));
        }
        return 0;
    }
    if (command == "type" && args.size() == 3) {
        TypeText(Wide(args[2]));
        return 0;
    }
    if (command == "wait-menu" || command == "gone-menu") {
        const bool shown = command == "wait-menu";
        return WaitFor([&] { return shown == (OpenMenu() != nullptr); }, timeout(2))
                   ? 0
                   : fail(shown ? "no menu opens" : "the menu stays open");
    }
    if (command == "menu-items" || (command == "menu-shows" && args.size() == 4) ||
        (command == "menu-has" && args.size() == 3) || (command == "press-menu" && args.size() == 3)) {
        HWND window = nullptr;
        if (!WaitFor([&] { return (window = OpenMenu()) != nullptr; }, kDefaultWait)) return fail("no menu is open");
        // Drawn whole first; no item highlighted and no tooltip over it: the mouse away from the
        // menu and from the button that opened it, in the screen's top right corner.
        RECT r;
        GetWindowRect(window, &r);
        POINT corner{GetSystemMetrics(SM_CXSCREEN) - 5, 5};
        if (PtInRect(&r, corner)) corner = {r.left - 5 > 0 ? r.left - 5 : r.right + 5, 5};
        MoveMouse(corner.x, corner.y);
        // Read once its picture stays the same: a menu is painted some time after it shows.
        auto readSettled = [&] {
            MenuView view = ReadMenu(window);
            WaitFor(
                [&] {
                    Sleep(100);
                    MenuView again = ReadMenu(window);
                    const bool same = again.picture.pixels == view.picture.pixels && !again.entries.empty();
                    view = std::move(again);
                    return same;
                },
                3000);
            return view;
        };
        MenuView view = readSettled();
        if (view.entries.empty()) return fail("the menu shows no item");
        if (command == "menu-items") {
            for (const MenuEntry& e : view.entries) std::printf("%s %d %d\n", e.separator ? "-" : "item", e.top, e.bottom);
            return 0;
        }
        const std::wstring wanted = Wide(args.back());
        if (command == "menu-shows") {
            const std::size_t n = static_cast<std::size_t>(std::atoi(args[2].c_str()));
            if (n >= view.entries.size()) return fail("the menu has " + std::to_string(view.entries.size()) + " items");
            if (view.entries[n].separator) return fail("the menu's item " + args[2] + " is a separator");
            const double mismatch = Mismatch(view, view.entries[n], wanted);
            if (mismatch <= kSameText) return 0;
            std::fprintf(stderr, "tessarel-drive: the menu's item %s does not show \"%s\" (%.0f%% of it differs)\n",
                         args[2].c_str(), args[3].c_str(), mismatch * 100);
            return 1;
        }
        // Something drawn over the menu for a while (a tooltip going away, say) is waited out.
        double closest = 1.0;
        const DWORD start = GetTickCount();
        for (;;) {
            for (const MenuEntry& e : view.entries) {
                if (e.separator) continue;
                const double mismatch = Mismatch(view, e, wanted);
                closest = std::min(closest, mismatch);
                if (mismatch > kSameText) continue;
                if (command == "menu-has") return 0;
                Click(view.origin.x + view.picture.width / 2, view.origin.y + (e.top + e.bottom) / 2);
                return 0;
            }
            if (command == "menu-has" || GetTickCount() - start > 3000 || OpenMenu() != window) break;
            Sleep(300);
            view = readSettled();
        }
        std::fprintf(stderr, "tessarel-drive: no item of the menu shows \"%s\" (the closest differs by %.0f%%)\n",
                     args[2].c_str(), closest * 100);
        return 1;
    }
    if ((command == "press-dialog" || command == "dialog-text" || command == "dialog-checked") && args.size() == 4) {
        HWND dialog = nullptr;
        if (!WaitFor([&] { return (dialog = FindDialog(Wide(args[2]))) != nullptr; }, kDefaultWait)) {
            return fail("no dialog box \"" + args[2] + "\"");
        }
        const HWND control = DialogControl(dialog, args[3]);
        if (!control) return fail("the dialog box has no control " + args[3]);
        if (command == "dialog-checked") {
            const bool checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
            std::printf("%s\n", checked ? "checked" : "unchecked");
            return 0;
        }
        if (command == "dialog-text") {
            const auto text = TextOf(control);
            if (!text) return fail("the control's text cannot be read");
            std::printf("%s\n", Utf8(*text).c_str());
            return 0;
        }
        const POINT at = Centre(control);
        Click(at.x, at.y);
        return 0;
    }
    if (command == "wait-dialog-text" && args.size() >= 5) {
        std::string last = "(no such dialog box)";
        const bool done = WaitFor(
            [&] {
                const HWND dialog = FindDialog(Wide(args[2]));
                const HWND control = dialog ? DialogControl(dialog, args[3]) : nullptr;
                if (!control) return false;
                last = Utf8(TextOf(control).value_or(L""));
                return last == args[4];
            },
            timeout(5));
        return done ? 0 : fail("the dialog box's control " + args[3] + " holds \"" + last + "\"");
    }
    if (command == "press-close" && args.size() <= 3) {
        HWND window = nullptr;
        if (args.size() == 3 && args[2] != "main") {
            const std::wstring caption = Wide(args[2]);
            WaitFor([&] { return (window = FindDialog(caption) ? FindDialog(caption) : TopWindow(nullptr, caption)) != nullptr; },
                    kDefaultWait);
        } else {
            window = FindMain();
        }
        if (!window) return fail("no window to close");
        const POINT box = CloseBox(window);
        Click(box.x, box.y);
        return 0;
    }
    if (command == "press-minimise") {
        const HWND window = FindMain();
        if (!window) return fail("no window to minimise");
        // Left of the close box, past the maximise box.
        const POINT box = CloseBox(window);
        Click(box.x - 2 * GetSystemMetrics(SM_CXSIZE), box.y);
        return 0;
    }

    //--- colours

    if (command == "sys-colours") {
        std::printf("%s\n", SysColours().c_str());
        return 0;
    }
    if (command == "set-sys-colours" && args.size() >= 3) {
        return SetSysColours({args.begin() + 2, args.end()}) ? 0 : fail("cannot set the colours " + args[2] + "...");
    }
    if (command == "dark-mode") {
        std::printf("%s\n", DarkMode().c_str());
        return 0;
    }
    if (command == "set-dark" && args.size() == 3) return SetDark(args[2]) ? 0 : fail("cannot set the dark mode");
    if (command == "colours" && args.size() >= 3) {
        const HWND program = FindMain();
        HWND window = nullptr;
        if (args[2] == "panel") {
            window = program ? ChildOfClass(program, L"TesPanel") : nullptr;
        } else if (args[2] == "status") {
            window = program ? StatusBar(program) : nullptr;
        } else if (args[2] == "preview") {
            window = program ? Preview(program) : nullptr;
        } else if (const auto control = ControlIndex(args[2])) {
            window = program ? ToolBarButton(program, *control) : nullptr;
        } else {
            window = FindDialog(Wide(args[2]));
        }
        if (!window || !IsWindowVisible(window)) return fail("no window " + args[2] + " is shown");
        const auto counts = CommonestColours(CaptureClient(window));
        const std::size_t n = args.size() >= 4 ? static_cast<std::size_t>(std::atoi(args[3].c_str())) : 4;
        for (std::size_t i = 0; i < counts.size() && i < n; ++i) {
            std::printf("%s %d\n", HexColour(counts[i].first).c_str(), counts[i].second);
        }
        return 0;
    }

    //--- what needs the program's window

    const HWND main = FindMain();
    if (!main) return fail("the program's window is not there");

    if (command == "close") {
        const POINT box = CloseBox(main);
        Click(box.x, box.y);
        return WaitFor([] { return !FindMain(); }, timeout(2)) ? 0 : fail("the window does not close");
    }
    if ((command == "press" || command == "rpress" || command == "hover" || command == "enabled" ||
         (command == "hint" && args.size() >= 4)) &&
        args.size() >= 3) {
        const auto control = ControlIndex(args[2]);
        if (!control) {
            std::fprintf(stderr, "tessarel-drive: no control named %s\n", args[2].c_str());
            return 2;
        }
        const HWND button = ToolBarButton(main, *control);
        if (!button) return fail(args[2] + " is not a button of the tool bar");
        if (command == "enabled") return IsWindowEnabled(button) ? 0 : 1;
        if (command == "press" || command == "rpress") {
            if (!WaitFor([&] { return IsWindowEnabled(button) && IsWindowVisible(button); }, timeout(3))) {
                return fail(args[2] + " stays disabled");
            }
            const POINT at = Centre(button);
            Click(at.x, at.y, command == "rpress");
            return 0;
        }
        // Over the button: the status bar shows its hint.
        const POINT at = Centre(button);
        Approach(at.x, at.y);
        if (command == "hover") return 0;
        return StatusShows(main, args.size() >= 4 ? args[3] : std::string(), timeout(4));
    }
    if (command == "status-shows" && args.size() >= 3) return StatusShows(main, args[2], timeout(3));
    if ((command == "accessible" || command == "accessible-do" || command == "hear" || command == "tooltip") &&
        args.size() >= 3) {
        const auto control = ControlIndex(args[2]);
        if (!control) {
            std::fprintf(stderr, "tessarel-drive: no control named %s\n", args[2].c_str());
            return 2;
        }
        const bool preview = static_cast<tes::Control>(*control) == tes::Control::Preview;
        const HWND window = preview ? Preview(main) : ToolBarButton(main, *control);
        if (!window) return fail(args[2] + (preview ? " is not there" : " is not a button of the tool bar"));
        const tes::ComApartment com;
        if (command == "accessible") {
            const auto lines = Describe(window, preview);
            if (!lines) return fail("the accessibility layer gives no object for " + args[2]);
            std::fwrite(lines->data(), 1, lines->size(), stdout);
            return 0;
        }
        if (command == "accessible-do") {
            Held<IAccessible> object;
            if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&object.p))) ||
                !object.p) {
                return fail("the accessibility layer gives no object for " + args[2]);
            }
            const HRESULT result = object.p->accDoDefaultAction(Self());
            if (result == S_OK) return 0;
            char code[16];
            std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
            return fail(args[2] + "'s default action fails (" + code + ")");
        }
        if (command == "hear") {
            Listener heard;
            heard.status = StatusBar(main);
            if (!heard.status) return fail("there is no status bar");
            listener = &heard;
            // Every program's events, the status bar's picked out: under Wine a hook on one
            // program's events hears none.
            const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                                       Heard, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
            if (!hook) return fail("no event can be listened to");
            if (!WaitFor([&] { return IsWindowEnabled(window) && IsWindowVisible(window); }, 3000)) {
                UnhookWinEvent(hook);
                return fail(args[2] + " stays disabled");
            }
            const POINT at = Centre(window);
            Click(at.x, at.y);
            // The events come through this thread's messages.
            WaitFor(
                [&] {
                    MSG message;
                    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
                    return heard.liveRegion;
                },
                timeout(3));
            UnhookWinEvent(hook);
            listener = nullptr;
            for (const std::string& event : heard.heard) std::printf("%s\n", event.c_str());
            if (!heard.liveRegion) return fail("no live-region change of the status bar was heard");
            // What a reader then says: the status bar's name.
            const auto lines = Describe(heard.status, false);
            if (!lines) return fail("the accessibility layer gives no object for the status bar");
            std::printf("%s", lines->substr(0, lines->find('\n') + 1).c_str());
            return 0;
        }
        // The tooltip: one of the program's windows of the tooltips' class, shown. The mouse
        // leaves the window first, so that no other button's tooltip stays.
        DWORD process = 0;
        GetWindowThreadProcessId(main, &process);
        auto shownTooltip = [&]() -> HWND {
            for (const HWND top : TopWindows()) {
                DWORD owner = 0;
                GetWindowThreadProcessId(top, &owner);
                if (owner == process && IsWindowVisible(top) && lstrcmpiW(ClassOf(top).c_str(), TOOLTIPS_CLASSW) == 0)
                    return top;
            }
            return nullptr;
        };
        RECT bounds;
        GetWindowRect(main, &bounds);
        MoveMouse(bounds.left + 10, bounds.bottom + 60);
        if (!WaitFor([&] { return !shownTooltip(); }, 3000)) return fail("a tooltip stays shown away from the window");
        const POINT at = Centre(window);
        Approach(at.x, at.y);
        std::string shown;
        const bool found = WaitFor(
            [&] {
                const HWND tooltip = shownTooltip();
                shown = tooltip ? Utf8(TextOf(tooltip).value_or(L"")) : std::string();
                return !shown.empty();
            },
            timeout(3));
        if (!found) return fail("no tooltip shows over " + args[2]);
        std::printf("%s\n", shown.c_str());
        return 0;
    }
    if (command == "accessible-status") {
        const HWND status = StatusBar(main);
        if (!status) return fail("there is no status bar");
        const tes::ComApartment com;
        const auto lines = Describe(status, false);
        if (!lines) return fail("the accessibility layer gives no object for the status bar");
        std::fwrite(lines->data(), 1, lines->size(), stdout);
        return 0;
    }
    if (command == "answers") {
        // The window handles a message sent to it within the time: it is not frozen.
        DWORD_PTR result = 0;
        const DWORD ms = timeout(2);
        if (SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ms, &result)) return 0;
        return fail("the window did not answer within " + std::to_string(ms) + " ms");
    }
    if (command == "status") {
        const HWND status = StatusBar(main);
        if (!status) return fail("there is no status bar");
        std::printf("%s\n", Utf8(TextOf(status).value_or(L"")).c_str());
        return 0;
    }
    if (command == "focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info)) return fail("no thread information");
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
                if (GetAncestor(focus, GA_ROOT) == main &&
                    static_cast<UINT>(id) == tes::MainWindow::CommandId(static_cast<tes::Control>(i))) {
                    control = std::string(NameOf(i));
                }
            }
            name += " " + control;
        }
        std::printf("%s\n", name.c_str());
        return 0;
    }
    if (command == "wait-preview" && args.size() >= 3) {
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
        const std::string wanted = lines(args[2]);
        std::string last;
        const bool found = WaitFor(
            [&] {
                last = lines(PreviewText(main));
                return last.find(wanted) != std::string::npos;
            },
            timeout(3));
        if (!found) std::fprintf(stderr, "tessarel-drive: the preview holds \"%s\"\n", last.c_str());
        return found ? 0 : 1;
    }
    if (command == "preview-visible") {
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
            timeout(2));
        return visible ? 0 : fail(state);
    }
    if (command == "preview-hash") {
        const HWND edit = Preview(main);
        if (!edit || !IsWindowVisible(edit)) return fail("the preview is not shown");
        const Picture picture = CaptureClient(edit);
        std::vector<std::uint8_t> bytes(picture.pixels.size() * sizeof(std::uint32_t));
        std::memcpy(bytes.data(), picture.pixels.data(), bytes.size());
        std::printf("%016llx\n", static_cast<unsigned long long>(Hash(bytes)));
        return 0;
    }
    if (command == "topmost") {
        return WaitFor([&] { return (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, timeout(2))
                   ? 0
                   : fail("the window is not in front of the others");
    }
    if (command == "not-topmost") {
        return WaitFor([&] { return (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0; }, timeout(2))
                   ? 0
                   : fail("the window stays in front of the others");
    }
    if (command == "rect") {
        RECT r;
        GetWindowRect(main, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == "drag-height" && args.size() == 3) {
        RECT r;
        GetWindowRect(main, &r);
        // The lower edge, in the middle, one pixel above the frame's outer line.
        const int x = (r.left + r.right) / 2;
        const int y = r.bottom - 2;
        const int target = r.top + std::atoi(args[2].c_str()) - 2;
        Approach(x, y);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        Send(input);
        Sleep(100);
        for (int step = 1; step <= 10; ++step) MoveMouse(x, y + (target - y) * step / 10);
        Sleep(100);
        input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        Send(input);
        Sleep(100);
        return 0;
    }
    return Usage();
}
