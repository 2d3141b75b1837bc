// Adding and removing the quote marks at the starts of lines.
#include <cstring>

#include "Lines.h"
#include "Transforms.h"
#include "Units.h"

namespace tes {

template <class U>
std::size_t AddQuoteMarksSize(std::basic_string_view<U> in, std::size_t symbolLength) {
    std::size_t lineFeeds = 0;
    for (std::size_t i = FindUnit(in, U('\n'), 0); i < in.size(); i = FindUnit(in, U('\n'), i + 1))
        ++lineFeeds;
    return in.size() + symbolLength * (lineFeeds + 1);
}

template <class U>
std::size_t AddQuoteMarks(std::basic_string_view<U> in, std::basic_string_view<U> symbol, U* out) {
    U* o = out;
    auto putSymbol = [&] {
        if (!symbol.empty()) std::memcpy(o, symbol.data(), symbol.size() * sizeof(U));
        o += symbol.size();
    };
    putSymbol();
    std::size_t i = 0;
    while (i < in.size()) {
        // Copy up to and including the next LF, then quote the line that it starts.
        const std::size_t lf = FindUnit(in, U('\n'), i);
        const std::size_t end = lf < in.size() ? lf + 1 : lf;
        std::memcpy(o, in.data() + i, (end - i) * sizeof(U));
        o += end - i;
        if (lf < in.size()) putSymbol();
        i = end;
    }
    return static_cast<std::size_t>(o - out);
}

template <class U>
std::size_t RemoveQuoteMarks(std::basic_string_view<U> in, U* out) {
    const U* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    if (FirstRunStart(p, n) == 1) out[o++] = p[i++];  // the space before the text's first mark stays
    // One line at a time: its run goes, the rest up to and with its LF stays.
    while (true) {
        i += QuoteRunLength(p, n, i);
        CopyUntil(p, n, i, out, o, U('\n'), level);
        if (i == n) break;
        out[o++] = p[i++];
    }
    return o;
}

template std::size_t AddQuoteMarks<char>(std::string_view, std::string_view, char*);
template std::size_t AddQuoteMarks<char32_t>(std::u32string_view, std::u32string_view, char32_t*);
template std::size_t AddQuoteMarksSize<char>(std::string_view, std::size_t);
template std::size_t AddQuoteMarksSize<char32_t>(std::u32string_view, std::size_t);
template std::size_t RemoveQuoteMarks<char>(std::string_view, char*);
template std::size_t RemoveQuoteMarks<char32_t>(std::u32string_view, char32_t*);

}  // namespace tes
