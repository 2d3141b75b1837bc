// What the parts of the driver (Drive.cpp and the Drive*.cpp beside it, one for each group of
// commands) share: the shape of a command and of a group's table, the exit statuses, and the
// helpers that more than one group uses, each under the file that defines it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Controls.h"
#include "Win32Text.h"

namespace drive {

constexpr int kFailure = 1;     // a timeout, or what was asked for cannot be done
constexpr int kUsageError = 2;  // a command, an argument or a control that the driver does not know

// The time that a command waits when it is given none, in milliseconds.
constexpr DWORD kDefaultWait = 10000;

// A command's arguments, in UTF-8, as given after its name.
struct Call {
    std::vector<std::string> args;

    const std::string& operator[](std::size_t index) const { return args[index]; }
    std::size_t Count() const { return args.size(); }
    // The argument at index as a number of milliseconds, or fallback when there is none.
    DWORD Ms(std::size_t index, DWORD fallback = kDefaultWait) const;
};

// A command's handler gives the exit status. One that acts on the program's main window takes
// it too: the driver fails the command when the window is not there.
using Handler = int (*)(const Call& call);
using WindowHandler = int (*)(const Call& call, HWND main);

// One command of the driver: its name, its arguments as the usage shows them ("<x>" or a bare
// word, "on|off", one that must be given; "[x]" one that may be; "..." after the last, as many
// more as wanted), its handler and what it does, in a line. The usage, the check of the arguments' count and the
// dispatch all read this.
struct Command {
    std::string_view name;
    std::string_view arguments;
    std::variant<Handler, WindowHandler> run;
    std::string_view description;
};

// The groups' tables, one in each Drive*.cpp.
std::span<const Command> InputCommands();
std::span<const Command> WindowCommands();
std::span<const Command> TrayCommands();
std::span<const Command> ClipboardCommands();
std::span<const Command> ColourCommands();
std::span<const Command> AccessibilityCommands();

//--- the dispatch (Drive.cpp)

// Says what failed on the error stream; the exit status of a failure.
int Fail(const std::string& message);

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

// Handles this thread's messages for a while.
void Pump(DWORD ms);

//--- finding windows (DriveWindows.cpp)

HWND FindMain();
std::wstring ClassOf(HWND hwnd);
// A window's text, as WM_GETTEXT gives it (the way to read a control of another program).
std::optional<std::wstring> TextOf(HWND hwnd);
// The top-level windows.
std::vector<HWND> TopWindows();
HWND ChildOfClass(HWND parent, const wchar_t* className);
HWND Preview(HWND main);
HWND StatusBar(HWND main);
HWND Panel(HWND main);
// A shown top-level window of that class (any, when null) and caption, not the main window.
HWND TopWindow(const wchar_t* className, const std::wstring& caption);
HWND FindDialog(const std::wstring& caption);
// A control of a dialog box: by its number, or by its text as shown.
HWND DialogControl(HWND dialog, const std::string& which);
// The open pop-up menu, if one is.
HWND OpenMenu();

// The controls by the names that the scripts use ("undo", "remove-quote-marks", "custom", ...).
std::optional<tes::Control> ControlNamed(std::string_view name);
std::string_view NameOf(tes::Control control);
// A tool-bar button: a child of the tool bar's panel.
HWND ToolBarButton(HWND main, tes::Control control);
// Says that no control has that name; the exit status of a usage error.
int NoSuchControl(const std::string& name);

// Calls then with the tool-bar button that the command's first argument names.
template <class Then>
int OnButton(const Call& call, HWND main, Then then) {
    const auto control = ControlNamed(call[0]);
    if (!control) return NoSuchControl(call[0]);
    const HWND button = ToolBarButton(main, *control);
    if (!button) return Fail(call[0] + " is not a button of the tool bar");
    return then(button);
}

// Calls then with the control of the dialog box that the first two arguments name: the dialog
// box by its caption (waited for), its control by its number or its text.
template <class Then>
int OnDialogControl(const Call& call, Then then) {
    HWND dialog = nullptr;
    if (!WaitFor([&] { return (dialog = FindDialog(tes::Wide(call[0]))) != nullptr; }, kDefaultWait)) {
        return Fail("no dialog box \"" + call[0] + "\"");
    }
    const HWND control = DialogControl(dialog, call[1]);
    if (!control) return Fail("the dialog box has no control " + call[1]);
    return then(control);
}

//--- real input (DriveInput.cpp)

void MoveMouse(int x, int y);
// The mouse comes from beside the place, as a hand's does, then rests on it.
void Approach(int x, int y);
void Click(int x, int y, bool right = false);
POINT Centre(HWND hwnd);

//--- what the screen shows (DriveScreen.cpp)

// A picture of a part of the screen, 32 bits a pixel, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture Capture(HDC source, int left, int top, int width, int height);
// A window's client area as the screen shows it.
Picture CaptureClient(HWND hwnd);
// How far apart two colours are: the sum of their channels' differences.
int Distance(std::uint32_t a, std::uint32_t b);
// True when the picture holds more than one colour: something is drawn on its background.
bool Drawn(const Picture& picture);
std::uint64_t Hash(const std::vector<std::uint8_t>& bytes);  // FNV-1a

// How far a band of a picture's rows, bandTop to bandBottom, is from showing a text drawn in
// that font with those DrawText flags: 0 when it shows it.
double Mismatch(const Picture& picture, int bandTop, int bandBottom, const std::wstring& text, const LOGFONTW& face,
                UINT flags);
// A text that differs by one character leaves more than 0.5% of its box wrong.
constexpr double kSameText = 0.002;
NONCLIENTMETRICSW SystemFonts();

// An entry of an open menu: a separator, or an item's band of rows.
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

// The open menu as the screen shows it, once drawn whole and still, with the mouse away from
// it; a failure's exit status when no menu is open or it shows no item.
std::variant<MenuView, int> ReadOpenMenu();
// How far the entry is from showing the text.
double Mismatch(const MenuView& view, const MenuEntry& entry, const std::wstring& text);
// The item that shows the text. Patient, it waits out, for a while, something drawn over the
// menu (a tooltip going away, say). closest is how far the nearest item came.
std::optional<MenuEntry> ItemShowing(MenuView& view, const std::wstring& text, bool patient, double& closest);
// Says that no item shows the text; the exit status of a failure.
int NoItemShows(const std::string& text, double closest);

}  // namespace drive
