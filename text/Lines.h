// Lines and their quote runs, as the transformations' sources share them; not part of their
// interface.
//
// A line end is CR LF, or an LF that no CR precedes; a lone CR is an ordinary character. A line
// starts at the text's start and after every LF. A line's quote run starts at its first unit
// (at the text's very start, at the second when the first is a space): a ">" there is a mark,
// each mark takes the one space right after it, and a ">" right after a mark (or a mark and its
// space) is a mark too. No other ">" is a mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Transforms.h"
#include "Units.h"

namespace tes {

// The length of the line end at k (2 for CR LF, 1 for an LF), or 0 when none starts there. An
// LF at k counts as a line end of its own: the caller knows that no CR stands before it.
template <class U>
std::size_t LineEndLength(const U* p, std::size_t n, std::size_t k) {
    if (k >= n) return 0;
    if (p[k] == U('\n')) return 1;
    return p[k] == U('\r') && k + 1 < n && p[k + 1] == U('\n') ? 2 : 0;
}

// The length of the quote run that starts at k; 0 when no ">" stands there.
template <class U>
std::size_t QuoteRunLength(const U* p, std::size_t n, std::size_t k) {
    std::size_t j = k;
    while (j < n && p[j] == U('>')) {
        ++j;
        if (j < n && p[j] == U(' ')) ++j;
    }
    return j - k;
}

// Where the text's first quote run starts: 1 when the text begins with a space and a mark.
template <class U>
std::size_t FirstRunStart(const U* p, std::size_t n) {
    return n >= 2 && p[0] == U(' ') && p[1] == U('>') ? 1 : 0;
}

// The quote run of a line read only, whose text stays as it is: that of the line holding k.
template <class U>
LineRun RunOfLineAt(const U* p, std::size_t n, std::size_t k) {
    std::size_t start = k;
    while (start > 0 && p[start - 1] != U('\n')) --start;
    if (start == 0) start = FirstRunStart(p, n);
    LineRun run;
    run.Take(p + start, QuoteRunLength(p, n, start));
    return run;
}

// A soft break at k: an "=" right before a line end. It goes with its line end and, when the line
// that it ends has a quote run and the next line's run is the same, with that run too.
struct SoftBreak {
    std::size_t end;  // where reading goes on; k itself when no soft break stands at k
    bool runTaken;    // the next line's run went with the break
};
// Reads the soft break at k, and makes run the run of the line that reading goes on in.
template <class U>
SoftBreak SoftBreakAt(const U* p, std::size_t n, std::size_t k, LineRun& run) {
    if (k >= n || p[k] != U('=')) return {k, false};
    const std::size_t lineEnd = LineEndLength(p, n, k + 1);
    if (lineEnd == 0) return {k, false};
    const std::size_t next = k + 1 + lineEnd;
    const std::size_t length = QuoteRunLength(p, n, next);
    if (length != 0 && run.SameAs(p + next, length)) return {next + length, true};
    run.Take(p + next, length);
    return {next, false};
}

}  // namespace tes
