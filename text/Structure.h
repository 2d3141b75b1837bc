// Joining and filling paragraphs while keeping the message's structure: its quote levels, its
// lists, its preformatted lines and its signature.
//
// A line's prefix is its quote run (Lines.h), with the space before it on the text's very first
// line; its depth is the number of ">" in it. A line is blank when nothing but spaces follows
// its prefix. A paragraph is a run of non-blank lines of the same depth, except that:
//   - a list item starts a paragraph of its own: after the prefix and optional spaces, one of
//     "-", "*", "+", U+2022 or U+2013 followed by a space, or one to three digits or one ASCII
//     letter followed by "." or ")" and a space. The lines of its depth that follow it and begin
//     with a space or a tab (its continuation) join to it, without those leading spaces and tabs;
//   - any other line that begins with a space or a tab after its prefix is preformatted, and is
//     kept as it is;
//   - a line that is exactly "-- " after its prefix starts the signature, which runs up to the
//     next blank line or change of depth, and whose lines are kept as they are;
//   - so does a line that begins with five dashes or five underscores after its prefix: the
//     separator before a forwarded or quoted message's header lines ("-----Message
//     d'origine-----", "-------- Forwarded Message --------"), kept with those lines.
// Each paragraph becomes one line (the lines joined as JoinLines joins them: one space between
// two, none added after a space) that keeps its first line's prefix and the line end of its last
// line. A run of blank lines becomes one line holding the prefix of the line written before it,
// without its trailing spaces, and the line end of the run's first line.
//
// When filling to a width, a joined paragraph is then broken as FillLines breaks a line, to the
// room that its prefix leaves (the width less the prefix's length), each break a line end of the
// form breaks followed by the prefix again, except that a word longer than the room is never cut:
// it stands alone on its line, up to the next space. No break is written at a paragraph's very
// end. A paragraph whose prefix leaves no room is only joined.
#pragma once

#include <functional>
#include <string_view>

#include "Transforms.h"
#include "Units.h"

namespace tes {

// Takes the result a piece at a time, in order.
template <class U>
using PieceSink = std::function<void(std::basic_string_view<U>)>;

// Gives the result to the sink in pieces, so that it never sits whole in memory. width 0 joins
// without filling; otherwise 1 <= width <= 253.
template <class U>
void RewrapKeepingStructure(std::basic_string_view<U> in, int width, LineEnd breaks, const PieceSink<U>& sink);

// Writes the whole result to out (which it empties first). Not in-place.
template <class U>
void RewrapKeepingStructure(std::basic_string_view<U> in, int width, LineEnd breaks, Units<U>& out);

extern template void RewrapKeepingStructure<char>(std::string_view, int, LineEnd, const PieceSink<char>&);
extern template void RewrapKeepingStructure<char32_t>(std::u32string_view, int, LineEnd, const PieceSink<char32_t>&);
extern template void RewrapKeepingStructure<char>(std::string_view, int, LineEnd, Units<char>&);
extern template void RewrapKeepingStructure<char32_t>(std::u32string_view, int, LineEnd, Units<char32_t>&);

}  // namespace tes
