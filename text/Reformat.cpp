// Filling lines to a width.
#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Transforms.h"
#include "Units.h"

namespace tes {

std::size_t FillLinesSize(std::size_t length, int width) {
    // A break adds at most two units (CR LF) and either drops a space after at least one
    // character (so at most one unit more for every two read) or cuts a full line of width
    // characters (two more for every width read).
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 1;
    return length + length / 2 + 2 * (length / w) + 4;
}

// The position of the last space in (after, at], or after when there is none. Sixteen bytes
// at a time from Level::Sse2 on where SSE2 is compiled; one unit at a time otherwise.
template <class U>
std::size_t LastSpace(const U* p, std::size_t after, std::size_t at, [[maybe_unused]] Level level) {
#if defined(__SSE2__)
    if constexpr (sizeof(U) == 1) {
        if (level >= Level::Sse2) {
            // Sixteen bytes at a time, backwards: the highest space of a block is the last one.
            for (; at >= after + 16; at -= 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at - 15));
                const unsigned spaces =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(' '))));
                if (spaces != 0) return at - 15 + static_cast<std::size_t>(31 - std::countl_zero(spaces));
            }
        }
    }
#endif
    while (at > after && p[at] != U(' ')) --at;
    return at;
}

template <class U>
std::size_t FillLinesFrom(std::basic_string_view<U> in, std::size_t start, std::size_t stop, int width, LineEnd breaks,
                          U* out, std::size_t& written) {
    const U* p = in.data();
    const std::size_t n = in.size();
    const std::size_t w = static_cast<std::size_t>(width);
    std::size_t i = start, o = 0;
    const Level level = ActiveLevel();
    auto putLine = [&](std::size_t from, std::size_t to) {
        std::memcpy(out + o, p + from, (to - from) * sizeof(U));
        o += to - from;
    };
    auto putBreak = [&] {
        if (breaks == LineEnd::CrLf) out[o++] = U('\r');
        out[o++] = U('\n');
    };
    // One output line at a time. The line starting at i takes the characters of columns 1 to
    // width, at positions i to i + width - 1; a line end that starts at a column up to
    // width + 1 ends it as it stands, and stays as it came. Where a line starts depends on
    // nothing before it, so the filling can stop at any line's start and go on from there.
    while (i < n && i < stop) {
        const std::size_t reach = std::min(n, i + w + 2);  // a CR LF at column width + 1 ends at i + w + 1
        const std::size_t lf = FindUnit(in.substr(0, reach), U('\n'), i);
        if (lf < reach) {
            const std::size_t lineEnd = lf > i && p[lf - 1] == U('\r') ? lf - 1 : lf;
            if (lineEnd <= i + w) {
                putLine(i, lf + 1);
                i = lf + 1;
                continue;
            }
        }
        if (n - i <= w) {  // the last line fits
            putLine(i, n);
            i = n;
            break;
        }
        // The line is full: the character in column width + 1 does not fit.
        const std::size_t next = i + w;
        if (p[next] == U(' ')) {
            putLine(i, next);  // that space is the break, and goes
            putBreak();
            i = next + 1;
            continue;
        }
        // Break at the last space of columns 2 to width, dropping it; without one, cut the
        // word after width characters.
        std::size_t space = LastSpace(p, i, next - 1, level);
        if (space > i) {
            putLine(i, space);
            i = space + 1;
        } else {
            putLine(i, next);
            i = next;
        }
        putBreak();
    }
    written = o;
    return i;
}

template <class U>
std::size_t FillLines(std::basic_string_view<U> in, int width, LineEnd breaks, U* out) {
    std::size_t written = 0;
    FillLinesFrom(in, 0, in.size(), width, breaks, out, written);
    return written;
}

template std::size_t FillLines<char>(std::string_view, int, LineEnd, char*);
template std::size_t FillLines<char32_t>(std::u32string_view, int, LineEnd, char32_t*);
template std::size_t FillLinesFrom<char>(std::string_view, std::size_t, std::size_t, int, LineEnd, char*,
                                         std::size_t&);
template std::size_t FillLinesFrom<char32_t>(std::u32string_view, std::size_t, std::size_t, int, LineEnd, char32_t*,
                                             std::size_t&);

}  // namespace tes
