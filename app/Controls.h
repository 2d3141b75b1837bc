// The main window as its logic sees it: its controls, named and described once, and the small
// interfaces through which the logic reaches the window, the clipboard's watch and the
// system's measures. The Win32 layer implements them; the tests fake them. No Windows header.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Geometry.h"
#include "Hotkey.h"
#include "Operations.h"
#include "Text.h"

namespace tes {

// Every control whose state the logic sets, tool-bar buttons first in their order from left
// to right, then the preview, then the menu items. The operations' buttons and their items in
// the custom button's menu stand in the operations' order (see ButtonOf and ChainItemOf).
enum class Control : int {
    Undo,
    RemoveQuoteMarks,
    RemoveLineBreaks,
    RemoveSoftBreaks,
    DecodeHtmlEntities,
    DecodeQuotedPrintable,
    StripEightBit,
    ReformatParagraphs,
    AddQuoteMarks,
    Custom,  // runs the operations chosen in its menu
    Help,
    About,
    Settings,
    Font,
    StayOnTop,      // two-state
    PreviewToggle,  // two-state
    Preview,
    FontItem,  // the preview's context menu
    ChainRemoveQuoteMarks,  // the custom button's menu: the operations, then the automatic mode
    ChainRemoveLineBreaks,
    ChainRemoveSoftBreaks,
    ChainDecodeHtmlEntities,
    ChainDecodeQuotedPrintable,
    ChainStripEightBit,
    ChainReformatParagraphs,
    ChainAddQuoteMarks,
    Automatic,
    ShowWindow,  // the notification icon's menu, beside the buttons' commands
    Quit,
};
inline constexpr int kControlCount = static_cast<int>(Control::Quit) + 1;

// An operation's button, and its item in the custom button's menu.
constexpr Control ButtonOf(Operation operation) {
    return static_cast<Control>(static_cast<int>(Control::Undo) + static_cast<int>(operation));
}
constexpr Control ChainItemOf(Operation operation) {
    return static_cast<Control>(static_cast<int>(Control::ChainRemoveQuoteMarks) + static_cast<int>(operation) - 1);
}
// The operation that a button runs, or that a menu item chooses.
constexpr std::optional<Operation> OperationOf(Control control) {
    const int c = static_cast<int>(control);
    for (const Control first : {Control::RemoveQuoteMarks, Control::ChainRemoveQuoteMarks}) {
        const int n = c - static_cast<int>(first) + 1;
        if (n >= 1 && n <= kOperationCount) return static_cast<Operation>(n);
    }
    return std::nullopt;
}

// The caption of an operation's item in the custom button's menu, with the line width in use.
std::string ChainItemCaption(Operation operation, int lineWidth);

enum class ControlKind { FlatButton, TwoStateButton, Preview, MenuItem };

// A keyboard shortcut: a key, by its Windows virtual-key code (a letter or a digit by its ASCII
// capital), with the modifiers held (Hotkey::Modifiers, the Windows key never among them); key
// 0 is none. text is how the tooltips, the accessibility layer and the help spell it.
struct Shortcut {
    unsigned modifiers = 0;
    int key = 0;
    std::string_view text;
};
inline constexpr int kKeyF1 = 0x70;
inline constexpr int kKeyComma = 0xBC;

// How the accessibility layer presents a tool-bar button.
enum class Role { PushButton, CheckButton };

// A control as designed. Places and sizes are in pixels at 96 dots per inch, within the tool
// bar's panel; texts are UTF-8. A hint with a bar shows, in the status bar, the part after it.
struct ControlDesign {
    Control control;
    ControlKind kind;
    int left, top, width, height;
    std::string_view hint;
    std::string_view caption;  // menu items only
    std::string_view label{};  // a tool-bar button's or the preview's name, as a screen reader says it
    Shortcut shortcut{};       // a tool-bar button's key
    Role role = Role::PushButton;
};
extern const std::array<ControlDesign, kControlCount> kControls;
const ControlDesign& Design(Control control);

// The tool-bar button whose shortcut this is: a key with exactly these modifiers.
std::optional<Control> ControlOfShortcut(int key, unsigned modifiers);
// A tool-bar button's tooltip: its name, and its shortcut in brackets.
std::string TooltipOf(Control control);
// A tool-bar button's default action, as the accessibility layer names it: a push button is
// pressed; a check button is checked, or unchecked when it is on.
std::string_view DefaultActionOf(Control control, bool on);

// The tool-bar buttons in their order, from left to right: the keyboard's order.
bool IsToolBarButton(Control control);

// The tool bar's panel and its separator lines, as designed.
inline constexpr int kPanelHeight = 48;
struct LineDesign {
    int left, top, width, height;
};
inline constexpr std::array<LineDesign, 9> kSeparators{{{24, 2, 2, 40},
                                                      {78, 2, 2, 40},
                                                      {182, 2, 2, 40},
                                                      {336, 2, 2, 40},
                                                      {440, 2, 2, 40},
                                                      {494, 2, 2, 40},
                                                      {548, 2, 2, 40},
                                                      {590, 2, 2, 40},
                                                      {631, 2, 3, 40}}};
// The horizontal line between the About and Options buttons.
inline constexpr LineDesign kBevel1{551, 20, 38, 2};
// The preview's font as designed: its height in pixels at 96 dots per inch.
inline constexpr int kPreviewFontHeight = 15;
inline constexpr std::string_view kProportionalFont = "Arial";
inline constexpr std::string_view kFixedFont = "Courier New";
// The menu items after which a separator line stands.
inline constexpr std::array<Control, 3> kMenuSeparatorsAfter{Control::ChainRemoveSoftBreaks, Control::ChainStripEightBit,
                                                             Control::ChainAddQuoteMarks};

inline constexpr std::string_view kClassName = "TMainForm";
inline constexpr std::string_view kCaption = "Tessarel";

// The text of a hint that the status bar shows: what follows the bar, or the whole hint when
// it has none (the menu items' hints).
std::string_view StatusText(std::string_view hint);

// What the settings dialog shows, and what its Ok stores.
struct SettingsChoices {
    Options operation;
    bool keepInTray = false;
    std::optional<Hotkey> pasteHotkey, automaticHotkey;
    // The system starts this copy at log-on.
    bool startWithWindows = false;
    // The automatic mode's lists of programs, as stored.
    std::string excludedPrograms, onlyPrograms;
    bool restoreAfterPaste = false;
};

// The window's controls and its own place, as the logic sets them.
class WindowView {
public:
    virtual ~WindowView() = default;
    virtual void SetEnabled(Control control, bool enabled) = 0;
    virtual void SetChecked(Control item, bool checked) = 0;
    virtual void SetHint(Control control, std::string_view hint) = 0;
    // A menu item's caption.
    virtual void SetCaption(Control item, std::string_view caption) = 0;
    // The two-state buttons: lowered shows the setting on; image is 0 to 3 (see Images). The
    // reformatting button's image is the line width that its picture shows.
    virtual void SetLowered(Control button, bool lowered) = 0;
    virtual void SetImage(Control button, int image) = 0;
    virtual void ShowPreview(bool shown) = 0;
    // Empties the preview, or loads it with a text.
    virtual void ClearPreview() = 0;
    virtual void LoadPreview(const Text& text) = 0;
    virtual void SetPreviewFont(std::string_view name) = 0;
    virtual void SetStatusText(std::string_view text) = 0;
    // Says what has just happened: the status bar shows it, and the accessibility layer has it
    // read out as it changes.
    virtual void Announce(std::string_view text) = 0;
    // Shows that an operation runs (a busy cursor over the window), or that it has ended.
    virtual void ShowBusy(bool busy) = 0;
    // The window's outer height; the system holds it within the track heights.
    virtual void SetHeight(int height) = 0;
    virtual int Height() = 0;
    // Keeps the window in front of the others, or makes it an ordinary window again; shows it.
    virtual void SetTopmost(bool topmost) = 0;
    // The window's outer rectangle on the screen (where it would be restored to when it is
    // minimised), and a move of its top-left corner.
    virtual Rect Bounds() = 0;
    virtual void MoveTo(int left, int top) = 0;
    // The modal information message, with an OK button.
    virtual void ShowInformation(std::string_view title, std::string_view text) = 0;
    // The settings dialog, modal: true when Ok stored the choices.
    virtual bool ShowOptions(SettingsChoices& choices) = 0;
    // The About box, modal.
    virtual void ShowAbout() = 0;
    // Pastes into the window that had the focus before the system-wide shortcut, as a Ctrl+V
    // struck there once the shortcut's own keys are up; then calls pasted, unless the keys
    // never came up and nothing was pasted.
    virtual void PasteIntoFocusedWindow(std::function<void()> pasted = {}) = 0;
    // A short message in a balloon of the notification icon.
    virtual void ShowBalloon(std::string_view text) = 0;
    // A balloon that says what an automatic run did and that a click on it undoes the run
    // (the window hears the click through WindowLogic::BalloonClicked); the icon's tooltip is
    // brought up to date.
    virtual void ShowUndoBalloon(std::string_view text) = 0;
    // Holds a system-wide shortcut for the window, in place of the one it held for the same
    // use, or lets it go (none). False when another program already holds it: the window then
    // goes without it.
    virtual bool HoldShortcut(GlobalShortcut use, const std::optional<Hotkey>& hotkey) = 0;
};

// The pictures of the two-state buttons.
enum Images : int { kNotInFront = 0, kInFront = 1, kPreviewClosed = 2, kPreviewOpen = 3 };
// The custom button's picture: with a mark while the automatic mode is on.
enum AutomaticImages : int { kAutomaticOff = 0, kAutomaticOn = 1 };

// The system's watch on the clipboard: once started, every change of the clipboard's content
// reaches the window's change handler, from the window's message loop.
class ClipboardWatch {
public:
    virtual ~ClipboardWatch() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// What the layout needs to know of the system and of the window as it really is.
class SystemMetrics {
public:
    virtual ~SystemMetrics() = default;
    // The window's frame: outer width less client width, outer height less client height.
    virtual int FrameWidth() = 0;
    virtual int FrameHeight() = 0;
    virtual int StatusBarHeight() = 0;
    // A designed measure at the window's scaling (1.0 at 96 dots per inch).
    virtual int Scale(int designPixels) = 0;
    virtual int FullScreenHeight() = 0;  // the client height of a full-screen window
    virtual int CaptionHeight() = 0;
    // The taskbar's rectangle, when there is one.
    virtual std::optional<Rect> Taskbar() = 0;
    // Where a window of these bounds goes so that a screen shows it: its own top-left corner
    // when a screen shows it already.
    virtual std::pair<int, int> VisiblePlace(const Rect& window) = 0;
};

}  // namespace tes
