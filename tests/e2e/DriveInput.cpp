// Acting on the program as a person does, by real input: the mouse moved and clicked, keys
// struck, through SendInput; never a command or a message sent to the program in a person's
// stead. A program of its own, the driver also opens windows of its own to paste into, and
// holds a system-wide shortcut as another program can.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Drive.h"
#include "Win32Text.h"

namespace drive {

using tes::Utf8;
using tes::Wide;

namespace {

// One event for each SendInput call, so that callers can sleep between a press and its release as
// a hand would.
void Send(INPUT input) { SendInput(1, &input, sizeof input); }

}  // namespace

// Takes pixels of the primary screen, the one that SM_CXSCREEN and absolute mouse input both
// measure.
void MoveMouse(int x, int y) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute places run from 0 to 65535 across the screen; the middle of the pixel.
    input.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(x) * 65536 + 32768) / width);
    // Half a pixel (32768 of 65536) is added so that rounding down twice cannot land on the pixel
    // before. On a screen 1920 wide, x = 100 gives 6586368 / 1920 = 3430, which maps back to
    // 100.49, still pixel 100.
    input.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(y) * 65536 + 32768) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(input);
    Sleep(30);
}

// The mouse comes from beside the place, as a hand's does, then rests on it.
void Approach(int x, int y) {
    // Two moves, so that there is real motion onto the place even when the mouse already rests
    // there.
    MoveMouse(x - 3, y - 2);
    MoveMouse(x, y);
    Sleep(40);
}

// The button events carry no place of their own: they fall where Approach has left the mouse, so
// the approach must come first.
void Click(int x, int y, bool right) {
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

// In screen coordinates, as Click and Approach need them, also for a child control.
POINT Centre(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

namespace {

void Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    // These keys share their scan codes with the numeric pad; the extended flag tells the system
    // that the separate key is meant, whatever Num Lock says.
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

// Each UTF-16 unit goes as a character instead of a key, so the result does not hang on the
// keyboard layout. A character beyond the first 65536 goes as its two surrogates, one after the
// other.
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

// Names match exactly, case included: "enter" is no key, and so becomes text to type.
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
    // "F5" gives VK_F1 + 4. A lone "F" is too short, and "F0", "F13" or "Fox" (read as 0) fall
    // outside 1 to 12, so they are not keys.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const int n = std::atoi(std::string(name.substr(1)).c_str());
        if (n >= 1 && n <= 12) return static_cast<WORD>(VK_F1 + n - 1);
    }
    return std::nullopt;
}

// A key as the keys command names it: the modifiers before it ("Ctrl+", "Shift+", "Alt+",
// "Win+"), as virtual keys in their order and as the system's shortcut flags, and the key itself.
// A letter or a digit alone is text, not a key.
struct Chord {
    // In the order they were written: StrikeKey presses them so and releases them backwards.
    std::vector<WORD> modifiers;
    UINT flags = 0;  // MOD_CONTROL, MOD_SHIFT, MOD_ALT, MOD_WIN
    WORD key = 0;
};

// A key with its modifiers (Ctrl+Shift+End), or nothing when the word is a text to type.
std::optional<Chord> ChordOf(std::string_view word) {
    static constexpr struct {
        std::string_view prefix;
        WORD vk;
        UINT flag;
    } kModifiers[] = {{"Ctrl+", VK_CONTROL, MOD_CONTROL}, {"Shift+", VK_SHIFT, MOD_SHIFT},
                      {"Alt+", VK_MENU, MOD_ALT},        {"Win+", VK_LWIN, MOD_WIN}};
    Chord chord;
    // Passes over the table go on until one strips nothing, so the modifiers may come in any
    // order. For "Shift+Ctrl+End" the first pass takes Shift, the second Ctrl, the third nothing,
    // and "End" is left.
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
    // The virtual key of a letter or digit is its upper-case ASCII code, so "Ctrl+a" and "Ctrl+A"
    // both give 0x41. The casts matter because isalnum and toupper are undefined for negative
    // values.
    if (!vk && word.size() == 1 && !chord.modifiers.empty() && std::isalnum(static_cast<unsigned char>(word[0]))) {
        vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    // An unknown key after a modifier, as in "Ctrl+Foo", makes the whole word no chord, its prefix
    // included.
    if (!vk) return std::nullopt;
    chord.key = *vk;
    return chord;
}

// Returns false before any key is sent when the word is no chord, so a caller can still type it as
// text. Ctrl+Shift+End goes as Ctrl, Shift and End down, then End, Shift and Ctrl up; a modifier
// left down would change all later input.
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
    // The place is reckoned from the window's borders and the system's sizes. With a right edge at
    // 800, a border of 8 and boxes 36 wide, x is 800 - 8 - 18 = 774.
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    GetWindowInfo(hwnd, &info);
    const int box = GetSystemMetrics(SM_CXSIZE);
    return {info.rcWindow.right - static_cast<int>(info.cxWindowBorders) - box / 2,
            info.rcWindow.top + static_cast<int>(info.cyWindowBorders) + GetSystemMetrics(SM_CYCAPTION) / 2};
}

// Refuses a key without a modifier, and fails when the system does not grant the shortcut, for
// instance because another program holds it.
bool HoldShortcut(const std::string& keys, DWORD ms) {
    const auto chord = ChordOf(keys);
    if (!chord || chord->flags == 0 || !RegisterHotKey(nullptr, 1, chord->flags, chord->key)) return false;
    // Printed only once the shortcut is held, and flushed at once, so that a reader at the other
    // end of a pipe can act while the hold lasts.
    std::printf("held %lu\n", GetCurrentProcessId());
    std::fflush(stdout);
    Pump(ms);
    UnregisterHotKey(nullptr, 1);
    return true;
}

// Nothing means that the window could not be made or brought to the front; an empty string means
// that it was ready but no text came.
std::optional<std::string> PasteTarget(const std::string& keys, DWORD ms) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND frame = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"Tessarel paste target",
                                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 400, 200, nullptr, nullptr, instance,
                                       nullptr);
    const HWND window = frame ? CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL,
                                                0, 0, 380, 150, frame, nullptr, instance, nullptr)
                              : nullptr;
    if (!window) return std::nullopt;
    SetForegroundWindow(frame);
    SetFocus(window);
    Pump(300);
    // Struck keys go to whichever window has the focus, so none is sent until the field has it.
    // The windows belong to this thread, so their messages must be pumped while waiting.
    if (!WaitFor([&] { Pump(20); return GetForegroundWindow() == frame && GetFocus() == window; }, 3000)) {
        DestroyWindow(frame);
        return std::nullopt;
    }
    if (!StrikeKey(keys)) TypeText(Wide(keys));
    // Until the field has held the same text for half a second, or the time is up.
    const ULONGLONG end = GetTickCount64() + ms;
    std::string seen = Utf8(tes::WindowText(window));
    ULONGLONG since = GetTickCount64();
    // A text that last changed 200 ms in ends the wait at about 700 ms. An empty field never
    // counts as settled, so a paste that is slow to come gets the whole time.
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
    // Destroying the frame destroys the edit field within it.
    DestroyWindow(frame);
    return seen;
}

//--- the tool bar's buttons

int PressButton(const Call& call, HWND main, bool right) {
    return OnButton(call, main, [&](HWND button) {
        // Input on a disabled button would do nothing, so the click waits for it; the button's
        // place is read only afterwards.
        if (!WaitFor([&] { return IsWindowEnabled(button) && IsWindowVisible(button); }, call.Ms(1))) {
            return Fail(call[0] + " stays disabled");
        }
        const POINT at = Centre(button);
        Click(at.x, at.y, right);
        return 0;
    });
}
int Press(const Call& call, HWND main) { return PressButton(call, main, false); }
int RightPress(const Call& call, HWND main) { return PressButton(call, main, true); }

int Hover(const Call& call, HWND main) {
    return OnButton(call, main, [](HWND button) {
        const POINT at = Centre(button);
        Approach(at.x, at.y);
        return 0;
    });
}

//--- dialog boxes, menus, places of the screen

int PressDialog(const Call& call) {
    return OnDialogControl(call, [](HWND control) {
        const POINT at = Centre(control);
        Click(at.x, at.y);
        return 0;
    });
}

int PressMenu(const Call& call) {
    auto read = ReadOpenMenu();
    // A number here is the exit status of a failure already reported.
    if (const int* status = std::get_if<int>(&read)) return *status;
    MenuView& view = std::get<MenuView>(read);
    double closest = 1.0;
    // While it waits, ItemShowing may read the menu again and replace the view, so the place below
    // must be taken from the view as it stands afterwards.
    const auto item = ItemShowing(view, Wide(call[0]), true, closest);
    if (!item) return NoItemShows(call[0], closest);
    // The item's rows count from the picture's top, so the origin is added. With the origin at
    // (200, 150), a width of 180 and rows 40 to 54, the click falls at (290, 197).
    Click(view.origin.x + view.picture.width / 2, view.origin.y + (item->top + item->bottom) / 2);
    return 0;
}

// A click at a point of the screen: the notification icon, say.
int ClickAt(const Call& call) {
    Click(std::atoi(call[0].c_str()), std::atoi(call[1].c_str()));
    return 0;
}
int RightClickAt(const Call& call) {
    Click(std::atoi(call[0].c_str()), std::atoi(call[1].c_str()), true);
    return 0;
}

int MoveTo(const Call& call) {
    Approach(std::atoi(call[0].c_str()), std::atoi(call[1].c_str()));
    return 0;
}

//--- the windows' frames

int PressClose(const Call& call) {
    HWND window = nullptr;
    // A window named by its caption is waited for; the main window, by "main" or no argument, must
    // be there already.
    if (call.Count() == 1 && call[0] != "main") {
        const std::wstring caption = Wide(call[0]);
        WaitFor(
            [&] {
                window = FindDialog(caption) ? FindDialog(caption) : TopWindow(nullptr, caption);
                return window != nullptr;
            },
            kDefaultWait);
    } else {
        window = FindMain();
    }
    if (!window) return Fail("no window to close");
    const POINT box = CloseBox(window);
    Click(box.x, box.y);
    return 0;
}

// Succeeds only when the main window is gone in time; one that stays open, say to ask a question,
// makes it fail.
int Close(const Call& call, HWND main) {
    const POINT box = CloseBox(main);
    Click(box.x, box.y);
    return WaitFor([] { return !FindMain(); }, call.Ms(0)) ? 0 : Fail("the window does not close");
}

int PressMinimise(const Call&) {
    const HWND window = FindMain();
    if (!window) return Fail("no window to minimise");
    // Left of the close box, past the maximise box.
    const POINT box = CloseBox(window);
    // Two box widths from the middle of the close box: 774 - 72 = 702 with boxes 36 wide.
    Click(box.x - 2 * GetSystemMetrics(SM_CXSIZE), box.y);
    return 0;
}

int DragHeight(const Call& call, HWND main) {
    RECT r;
    GetWindowRect(main, &r);
    // The lower edge, in the middle, one pixel above the frame's outer line.
    const int x = (r.left + r.right) / 2;
    const int y = r.bottom - 2;
    // The same 2 pixels are taken off as at the start, so the edge moves by just the change in
    // height. From top 100 and bottom 500 to a height of 600, the mouse goes from 498 to 698 and
    // the bottom to 700.
    const int target = r.top + std::atoi(call[0].c_str()) - 2;
    Approach(x, y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    Send(input);
    Sleep(100);
    // The button stays down through these moves. Multiplying before dividing makes the tenth step
    // land exactly on the target.
    for (int step = 1; step <= 10; ++step) MoveMouse(x, y + (target - y) * step / 10);
    Sleep(100);
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Send(input);
    Sleep(100);
    return 0;
}

//--- the keyboard

int Keys(const Call& call) {
    // Words follow each other with nothing between them; a space has to be struck as Space.
    for (const std::string& word : call.args) {
        if (!StrikeKey(word)) TypeText(Wide(word));
    }
    return 0;
}

// Unlike Keys, never looks for key names: "Enter" is typed as five letters.
int Type(const Call& call) {
    TypeText(Wide(call[0]));
    return 0;
}

int PasteTargetCommand(const Call& call) {
    const auto text = PasteTarget(call[0], call.Ms(1));
    if (!text) return Fail("the target window could not take the focus");
    // Written by length with no line end added, so the output is exactly what the field held, in
    // UTF-8.
    std::fwrite(text->data(), 1, text->size(), stdout);
    return 0;
}

int HoldShortcutCommand(const Call& call) {
    return HoldShortcut(call[0], call.Ms(1)) ? 0 : Fail("cannot hold " + call[0]);
}

// Name, arguments, handler and help. Handlers come in two shapes: those that take the main window
// as well, and those that look for any window they need themselves.
constexpr Command kCommands[] = {
    {"press", "<control> [ms]", Press,
     "left click in the middle of a tool-bar button (undo, remove-quote-marks, custom, ...), once it is enabled"},
    {"rpress", "<control> [ms]", RightPress, "the same with the right button"},
    {"hover", "<control>", Hover, "moves the mouse over a tool-bar button"},
    {"press-dialog", "<caption> <id|text>", PressDialog,
     "left click in the middle of a control of an open dialog box: by its number, or by its text as shown (\"Ok\")"},
    {"press-menu", "<text>", PressMenu, "left click on the item of the open pop-up menu that shows the text"},
    {"click-at", "<x> <y>", ClickAt, "left click at that point of the screen"},
    {"rclick-at", "<x> <y>", RightClickAt, "right click at that point of the screen"},
    {"move-to", "<x> <y>", MoveTo, "moves the mouse to that point of the screen"},
    {"press-close", "[caption]", PressClose,
     "left click on the close box of the main window, or of the window of that caption (a dialog box first)"},
    {"close", "[ms]", Close, "the same on the main window, then waits until it has gone"},
    {"press-minimise", "", PressMinimise, "left click on the main window's minimise box"},
    {"drag-height", "<pixels>", DragHeight, "drags the main window's lower edge to give it that height"},
    {"keys", "<key>...", Keys,
     "strikes keys: Enter, Escape, Space, Tab, F1 ... F12, Home, End, Left, Right, Up, Down, PageUp, PageDown, "
     "Insert, Backspace, Delete, Apps (the context-menu key), Comma, each with Ctrl+, Shift+, Alt+ or Win+ before "
     "it if wanted, and a letter or a digit after one (Ctrl+A, Shift+End, Win+Alt+V); any other word is typed"},
    {"type", "<text>", Type, "types the text, character by character"},
    {"paste-target", "<keys> [ms]", PasteTargetCommand,
     "opens a window of its own with an empty edit field in front, strikes the keys there (as keys does), and "
     "prints what the field holds once it has not changed for half a second (or after ms)"},
    {"hold-shortcut", "<keys> <ms>", HoldShortcutCommand,
     "holds that system-wide shortcut for that long, as another program can; prints \"held\" and its process id "
     "once it holds it"},
};

}  // namespace

// The table lasts as long as the program, so the span stays valid.
std::span<const Command> InputCommands() { return kCommands; }

}  // namespace drive
