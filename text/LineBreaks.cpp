// Joining the lines of paragraphs, and removing quoted-printable soft breaks.
#include "Blocks.h"
#include "Transforms.h"
#include "Units.h"

namespace tes {

template <class U>
std::size_t JoinLines(std::basic_string_view<U> in, U* out) {
    const U* p = in.data();
    const std::size_t n = in.size();
    auto lineEndAt = [&](std::size_t k) { return k + 1 < n && p[k] == U('\r') && p[k + 1] == U('\n'); };
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    while (i < n) {
        CopyUntil(p, n, i, out, o, U('\r'), level);
        if (i == n) break;

        if (!lineEndAt(i)) {
            out[o++] = U('\r');
            ++i;
        } else if (lineEndAt(i + 2)) {
            // Two or more line ends in a row: exactly one blank line.
            const U blank[4] = {U('\r'), U('\n'), U('\r'), U('\n')};
            for (U u : blank) out[o++] = u;
            i += 4;
            while (lineEndAt(i)) i += 2;
        } else {
            // A line end inside a paragraph; the test looks at what was written, not at the
            // next line, so that line's leading spaces all stay.
            if (o > 0 && out[o - 1] != U(' ')) out[o++] = U(' ');
            i += 2;
        }
    }
    return o;
}

template <class U>
std::size_t RemoveSoftBreaks(std::basic_string_view<U> in, U* out) {
    const U* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    if constexpr (sizeof(U) == 1) i = QuotedPrintableBlocks(p, n, out, o, false, level);
    while (i < n) {
        CopyUntil(p, n, i, out, o, U('='), level);
        if (i == n) break;
        if (i + 2 < n && p[i + 1] == U('\r') && p[i + 2] == U('\n')) {
            i += 3;
        } else {
            out[o++] = U('=');
            ++i;
        }
    }
    return o;
}

template std::size_t JoinLines<char>(std::string_view, char*);
template std::size_t JoinLines<char32_t>(std::u32string_view, char32_t*);
template std::size_t RemoveSoftBreaks<char>(std::string_view, char*);
template std::size_t RemoveSoftBreaks<char32_t>(std::u32string_view, char32_t*);

}  // namespace tes
