// The settings dialog: the line width, the quote symbol and the structure's rule; keeping the
// program in the notification area, starting it with Windows and the two system-wide shortcuts. Shown modally below the
// main window's tool bar. Ok stores the values (brought into range); the close box stores
// nothing. A shortcut that another program holds is said under its field.
#pragma once

#include <windows.h>

#include "Help.h"
#include "Modal_win.h"
#include "Controls.h"
#include "Operations.h"

namespace tes {

struct OptionsDialogContext : ModalContext {
    HFONT font = nullptr;
    HelpViewer* help = nullptr;
};

// True when the dialog was closed with Ok (and options changed).
bool ShowOptionsDialog(const OptionsDialogContext& context, SettingsChoices& choices);

// The dialog's controls, for the tests.
enum OptionsDialogControl : int { kLineWidthField = 101, kLineWidthArrows = 102, kQuoteSymbolField = 103, kHelpButton = 104, kOkButton = 105,
                                 kKeepStructureBox = 106, kTrayBox = 107, kPasteHotkeyField = 108, kPasteHotkeyNote = 109,
                                 kAutomaticHotkeyField = 110, kAutomaticHotkeyNote = 111, kStartWithWindowsBox = 112,
                                 kRestoreAfterPasteBox = 113, kExcludedProgramsField = 114, kOnlyProgramsField = 115 };

}  // namespace tes
