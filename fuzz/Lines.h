// Lines as the plain references read them, over bytes or units alike: line ends, the quote run
// at the start of a line and the soft breaks of quoted-printable text, each test as the rule
// states it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace reference {

// The unit at k of a string, and 0 beyond it (a text holds no NUL).
template <class C>
std::uint32_t UnitAt(const std::basic_string<C>& s, std::size_t k) {
    if (k >= s.size()) return 0;
    if constexpr (std::is_same_v<C, char>) return static_cast<unsigned char>(s[k]);
    else return static_cast<std::uint32_t>(s[k]);
}

// The length of the line end at k: 2 for CR LF, 1 for an LF that no CR precedes, 0 for none. A
// lone CR is an ordinary character.
template <class C>
std::size_t LineEndAt(const std::basic_string<C>& s, std::size_t k) {
    if (UnitAt(s, k) == '\r' && UnitAt(s, k + 1) == '\n') return 2;
    if (UnitAt(s, k) == '\n' && (k == 0 || UnitAt(s, k - 1) != '\r')) return 1;
    return 0;
}

// The line end of a text's first line: CR LF or LF, and CR LF when it has none.
template <class C>
std::string FirstLineEnd(const std::basic_string<C>& s) {
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (LineEndAt(s, k) == 2) return "\r\n";
        if (LineEndAt(s, k) == 1) return "\n";
    }
    return "\r\n";
}

// Where the line holding k starts: at the text's start, or after the last LF before k.
template <class C>
std::size_t LineStart(const std::basic_string<C>& s, std::size_t k) {
    while (k > 0 && UnitAt(s, k - 1) != '\n') --k;
    return k;
}

// The quote run of the line that starts at start: its marks ">", each with the one space after
// it. At the very start of the text, a space followed by ">" leaves the space before the run.
struct QuoteRun {
    std::size_t begin, end;
};
template <class C>
QuoteRun QuoteRunAt(const std::basic_string<C>& s, std::size_t start) {
    std::size_t begin = start;
    if (start == 0 && UnitAt(s, 0) == ' ' && UnitAt(s, 1) == '>') begin = 1;
    std::size_t k = begin;
    while (UnitAt(s, k) == '>') {
        ++k;                             // a mark
        if (UnitAt(s, k) == ' ') ++k;  // and its space
    }
    return {begin, k};
}

// The length of the soft break at i, 0 when there is none: "=" before a line end, with the line
// end, and with the next line's quote run when the line holding the "=" has a quote run that is
// not empty and that run is the same.
template <class C>
std::size_t SoftBreakAt(const std::basic_string<C>& s, std::size_t i) {
    if (UnitAt(s, i) != '=') return 0;
    const std::size_t lineEnd = LineEndAt(s, i + 1);
    if (lineEnd == 0) return 0;
    const std::size_t next = i + 1 + lineEnd;
    const QuoteRun ours = QuoteRunAt(s, LineStart(s, i));
    const QuoteRun theirs = QuoteRunAt(s, next);
    const auto units = [&s](QuoteRun run) { return s.substr(run.begin, run.end - run.begin); };
    if (ours.end > ours.begin && units(ours) == units(theirs)) return theirs.end - i;
    return 1 + lineEnd;
}

}  // namespace reference
