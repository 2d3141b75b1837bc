// The rich text (RTF) of a plain text, as the decoded text's rich form on the clipboard.
#pragma once

#include <string>
#include <string_view>

#include "Text.h"

namespace tes {

// The text in one font (its name in UTF-8, its size in half points): every character as itself,
// ASCII as such and any other as its Unicode escape, so that every reader finds the very
// characters of the text; line ends (CR LF, or a lone CR or LF) end paragraphs, tabs are tabs.
std::string RichTextOf(const Text& text, std::string_view fontName, int halfPoints);

}  // namespace tes
