// What the settings dialog and the help need to know, without a window: the values that Ok
// stores, and where the help file is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Text.h"

namespace tes {

inline constexpr std::int32_t kLeastLineWidth = 50;
inline constexpr std::int32_t kGreatestLineWidth = 100;
inline constexpr std::size_t kQuoteSymbolCapacity = 10;

// The line width that Ok stores for the spin field's text: a whole number brought into 50 to
// 100 (below gives 50, above gives 100); anything else, an empty field or a lone sign, gives 50.
std::int32_t LineWidthFromField(std::string_view field);

// The quote symbol that Ok stores: the field's text exactly as typed, or the current symbol
// when the field is empty.
Text QuoteSymbolFromField(const Text& field, const Text& current);

// The path without the backslashes at its end: a drive's root "C:\" gives "C:".
std::string StripTrailingBackslashes(std::string path);

// The folder of the program's file (its full path given), without a trailing backslash.
std::string ProgramDir(std::string_view programPath);

// Where the settings dialog and the About box open: just below the main window's tool bar, the
// right edge under the separator that follows the About and Options buttons.
struct DialogPlacement {
    int mainLeft, mainTop;   // the main window's top-left corner
    int smallCaption, frame;  // the system's small caption height and vertical frame size
    int panelHeight;          // the tool bar's height
    int separatorLeft;        // that separator's left within the tool bar
};
inline std::pair<int, int> PlaceDialog(const DialogPlacement& p, int dialogWidth) {
    return {p.mainLeft + p.frame + p.separatorLeft - dialogWidth, p.mainTop + p.smallCaption + p.frame + p.panelHeight + 10};
}

// The help file beside the program.
inline std::string HelpFile(std::string_view programPath) { return ProgramDir(programPath) + "\\Tessarel.chm"; }

}  // namespace tes
