// Quoted-printable decoding.
#include "Transforms.h"
#include "Units.h"

namespace tes {

namespace {

// The digit value of a hexadecimal digit of either case, or -1.
int HexDigit(std::uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

}  // namespace

int HexPairValue(std::uint32_t first, std::uint32_t second) {
    const int high = HexDigit(first);
    if (high < 0) return 0;
    const int low = HexDigit(second);
    if (low < 0) return 0;
    return high * 16 + low;
}

template <class U>
std::size_t DecodeQuotedPrintable(std::basic_string_view<U> in, U* out) {
    const U* p = in.data();
    const std::size_t n = in.size();
    // The unit at k, or 0 (as the text's end reads) past the end.
    auto at = [&](std::size_t k) -> std::uint32_t { return k < n ? Code(p[k]) : 0; };
    std::size_t i = 0, o = 0;
    while (i < n) {
        CopyUntil(p, n, i, out, o, U('='));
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
