// Quoted-printable decoding.
#include <array>

#include "Blocks.h"
#include "Transforms.h"
#include "Units.h"

namespace tes {

namespace {

// The digit value of each byte that is a hexadecimal digit of either case, and -1 for others.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
    std::array<std::int8_t, 256> digits{};
    for (int c = 0; c < 256; ++c) {
        digits[static_cast<std::size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<std::int8_t>(c - '0')
                                              : c >= 'A' && c <= 'F' ? static_cast<std::int8_t>(c - 'A' + 10)
                                              : c >= 'a' && c <= 'f' ? static_cast<std::int8_t>(c - 'a' + 10)
                                                                     : std::int8_t{-1};
    }
    return digits;
}();

int HexDigit(std::uint32_t c) { return c < 256 ? kHexDigits[c] : -1; }

}  // namespace

int HexPairValue(std::uint32_t first, std::uint32_t second) {
    const int high = HexDigit(first), low = HexDigit(second);
    return (high | low) < 0 ? 0 : high * 16 + low;
}

template <class U>
std::size_t DecodeQuotedPrintable(std::basic_string_view<U> in, U* out) {
    const U* p = in.data();
    const std::size_t n = in.size();
    // The unit at k, or 0 (as the text's end reads) past the end.
    auto at = [&](std::size_t k) -> std::uint32_t { return k < n ? Code(p[k]) : 0; };
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    if constexpr (sizeof(U) == 1) i = QuotedPrintableBlocks(p, n, out, o, true, level);
    while (i < n) {
        CopyUntil(p, n, i, out, o, U('='), level);
        if (i == n) break;
        if (at(i + 1) == '\r' && at(i + 2) == '\n') {
            i += 3;  // soft line break
        } else if (const int v = HexPairValue(at(i + 1), at(i + 2)); v != 0) {
            out[o++] = ByteUnit<U>(static_cast<std::uint32_t>(v));
            i += 3;
        } else {
            // Not a code: the "=" stays and the two units after it are read again as text.
            out[o++] = U('=');
            ++i;
        }
    }
    return o;
}

template std::size_t DecodeQuotedPrintable<char>(std::string_view, char*);
template std::size_t DecodeQuotedPrintable<char32_t>(std::u32string_view, char32_t*);

}  // namespace tes
