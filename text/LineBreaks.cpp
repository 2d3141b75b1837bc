// Joining the lines of paragraphs.
#include "Lines.h"
#include "Transforms.h"
#include "Units.h"

namespace tes {

template <class U>
LineEnd FirstLineEnd(std::basic_string_view<U> in) {
    const std::size_t lf = FindUnit(in, U('\n'), 0);
    return lf < in.size() && (lf == 0 || in[lf - 1] != U('\r')) ? LineEnd::Lf : LineEnd::CrLf;
}

namespace {

// Joins the lines of each paragraph; with removeRuns, every line's quote run goes first, in the
// same pass. A line that held only its run is then empty, and its line end follows the one
// before it directly.
template <class U>
std::size_t Join(std::basic_string_view<U> in, U* out, bool removeRuns) {
    const U* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    auto skipRun = [&] {
        if (removeRuns) i += QuoteRunLength(p, n, i);
    };
    if (removeRuns && FirstRunStart(p, n) == 1) out[o++] = p[i++];  // the space before the first mark stays
    skipRun();
    while (i < n) {
        const std::size_t from = i;
        CopyUntil(p, n, i, out, o, U('\n'), level);
        if (i == n) break;
        // A line end: this LF, and the CR right before it when one was copied (which is then the
        // last unit written; the input there may be written over).
        const bool crlf = i > from && out[o - 1] == U('\r');
        if (crlf) --o;
        ++i;
        skipRun();
        if (const std::size_t second = LineEndLength(p, n, i); second != 0) {
            // Two or more line ends in a row: the first two stay as they came, the others go.
            if (crlf) out[o++] = U('\r');
            out[o++] = U('\n');
            for (std::size_t k = 0; k < second; ++k) out[o++] = p[i++];
            skipRun();
            while (const std::size_t more = LineEndLength(p, n, i)) {
                i += more;
                skipRun();
            }
        } else if (o > 0 && out[o - 1] != U(' ')) {
            // A line end inside a paragraph; the test looks at what was written, not at the
            // next line, so that line's leading spaces all stay.
            out[o++] = U(' ');
        }
    }
    return o;
}

}  // namespace

template <class U>
std::size_t JoinLines(std::basic_string_view<U> in, U* out) {
    return Join(in, out, false);
}

template <class U>
std::size_t RemoveLineBreaks(std::basic_string_view<U> in, U* out) {
    return Join(in, out, true);
}

template LineEnd FirstLineEnd<char>(std::string_view);
template LineEnd FirstLineEnd<char32_t>(std::u32string_view);
template std::size_t JoinLines<char>(std::string_view, char*);
template std::size_t JoinLines<char32_t>(std::u32string_view, char32_t*);
template std::size_t RemoveLineBreaks<char>(std::string_view, char*);
template std::size_t RemoveLineBreaks<char32_t>(std::u32string_view, char32_t*);

}  // namespace tes
