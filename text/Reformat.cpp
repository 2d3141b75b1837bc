// Filling lines to a width.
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

template <class U>
std::size_t FillLines(std::basic_string_view<U> in, int width, U* out) {
    const U* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0, o = 0;
    std::size_t lineStart = 0;  // where the line under construction begins in out
    int column = 1;             // the column the next character would take
    int breakColumn = 0;        // column of the last space of the line; 0 for none
    std::size_t breakAt = 0;    // its position in in
    auto endLine = [&] {
        out[o++] = U('\r');
        out[o++] = U('\n');
        lineStart = o;
        column = 1;
        breakColumn = 0;
    };
    while (i < n) {
        const U c = p[i];
        if (c == U('\r') && i + 1 < n && p[i + 1] == U('\n')) {
            endLine();
            i += 2;
            continue;
        }
        if (c == U(' ')) {
            breakColumn = column;
            breakAt = i;
        }
        if (column <= width) {
            out[o++] = c;
            ++i;
            ++column;
            continue;
        }
        // The line is full.
        if (c == U(' ')) {
            ++i;  // this space is the break and goes
        } else if (breakColumn >= 2) {
            // Cut before the last space; what followed it is read again for the next line.
            o = lineStart + static_cast<std::size_t>(breakColumn - 1);
            i = breakAt + 1;
        }
        // Otherwise no space to break at: the character that did not fit starts the next line.
        endLine();
    }
    return o;
}

template std::size_t FillLines<char>(std::string_view, int, char*);
template std::size_t FillLines<char32_t>(std::u32string_view, int, char32_t*);

}  // namespace tes
