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

// A soft break at k: an "=" right before a line end. It goes with its line end and, when the line
// that it ends has a quote run and the next line's run is the same, with that run too.
struct SoftBreak {
    std::size_t end;   // where reading goes on; k itself when no soft break stands at k
    bool runTaken;     // the next line's run went with the break
    std::size_t next;  // where the next line starts, and the length of its run
    std::size_t nextRun;
};
// Reads the soft break at k, for a line whose run is run.
template <class U>
SoftBreak FindSoftBreak(const U* p, std::size_t n, std::size_t k, const LineRun& run) {
    if (k >= n || p[k] != U('=')) return {k, false, 0, 0};
    const std::size_t lineEnd = LineEndLength(p, n, k + 1);
    if (lineEnd == 0) return {k, false, 0, 0};
    const std::size_t next = k + 1 + lineEnd;
    const std::size_t length = QuoteRunLength(p, n, next);
    if (length != 0 && run.SameAs(p + next, length)) return {next + length, true, next, length};
    return {next, false, next, length};
}
// The same, and makes run the run of the line that reading goes on in.
template <class U>
SoftBreak SoftBreakAt(const U* p, std::size_t n, std::size_t k, LineRun& run) {
    const SoftBreak soft = FindSoftBreak(p, n, k, run);
    if (soft.end != k && !soft.runTaken) run.Take(p + soft.next, soft.nextRun);
    return soft;
}

}  // namespace tes
