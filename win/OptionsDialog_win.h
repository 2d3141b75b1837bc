// The settings dialog: the line width and the quote symbol, shown modally below the main
// window's tool bar. Ok stores the values (brought into range); the close box stores nothing.
#pragma once

#include <windows.h>

#include "Help.h"
#include "Modal_win.h"
#include "Operations.h"

namespace tes {

struct OptionsDialogContext : ModalContext {
    HFONT font = nullptr;
    HelpViewer* help = nullptr;
};

// True when the dialog was closed with Ok (and options changed).
bool ShowOptionsDialog(const OptionsDialogContext& context, Options& options);

// The dialog's controls, for the tests.
enum OptionsDialogControl : int { kLineWidthField = 101, kLineWidthArrows = 102, kQuoteSymbolField = 103, kHelpButton = 104, kOkButton = 105,
                                 kKeepStructureBox = 106 };

}  // namespace tes
