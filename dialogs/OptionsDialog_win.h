// The settings dialog: the line width and the quote symbol, shown modally below the main
// window's tool bar. Ok stores the values (brought into range); the close box stores nothing.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "dialogs/Help.h"
#include "dialogs/Settings.h"
#include "text/Operations.h"

namespace tes {

struct OptionsDialogContext {
    HWND owner;
    DialogPlacement placement;  // in screen pixels
    UINT dpi = 96;
    HFONT font = nullptr;
    HelpViewer* help = nullptr;
    // Shows a control's hint in the main window's status bar.
    std::function<void(std::string_view hint)> showHint;
};

// True when the dialog was closed with Ok (and options changed).
bool ShowOptionsDialog(const OptionsDialogContext& context, Options& options);

// The dialog's controls, for the tests.
enum OptionsDialogControl : int { kSpinFormat = 101, kSpinArrows = 102, kEditSymbol = 103, kBtnAide = 104, kBtnOk = 105 };

}  // namespace tes
