// Quoted-printable decoding.
#include <array>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define TES_HAVE_SHUFFLES 1
#endif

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

#ifdef TES_HAVE_SHUFFLES
// For each 8-bit keep mask, the indices that gather the kept bytes of eight to the front.
constexpr auto kPackIndices = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (std::size_t mask = 0; mask < 256; ++mask) {
        std::size_t k = 0;
        for (std::uint8_t bit = 0; bit < 8; ++bit)
            if (mask & (1u << bit)) table[mask][k++] = bit;
        for (; k < 8; ++k) table[mask][k] = 0x80;
    }
    return table;
}();

// The value of each byte read as a hexadecimal digit, and whether it is one.
__attribute__((target("ssse3"))) inline __m128i HexDigits(__m128i b, __m128i& isDigit) {
    const __m128i digit = _mm_sub_epi8(b, _mm_set1_epi8('0'));
    const __m128i isDecimal = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(b, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    isDigit = _mm_or_si128(isDecimal, isLetter);
    return _mm_or_si128(_mm_and_si128(isDecimal, digit),
                        _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
}

// Sixteen bytes a step. Every "=" is decided by itself and the two bytes after it: a code's
// digits and a soft break's CR LF are never "=", so no decision depends on another. The bytes
// that a step's codes and breaks drop are masked out and the rest packed to the front; drops
// that reach into the next block are carried over.
__attribute__((target("ssse3,popcnt"))) std::size_t QuotedPrintableBlocksSsse3(const char* in, std::size_t n,
                                                                             char* out, std::size_t& o,
                                                                             bool decode) {
    std::size_t i = 0;
    unsigned carry = 0;
    for (; i + 18 <= n; i += 16) {
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 1));
        const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 2));
        const __m128i equals = _mm_cmpeq_epi8(b0, _mm_set1_epi8('='));
        const unsigned equalsMask = static_cast<unsigned>(_mm_movemask_epi8(equals));
        if (equalsMask == 0 && carry == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), b0);
            o += 16;
            continue;
        }
        const __m128i soft = _mm_and_si128(
            equals, _mm_and_si128(_mm_cmpeq_epi8(b1, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(b2, _mm_set1_epi8('\n'))));
        const unsigned softMask = static_cast<unsigned>(_mm_movemask_epi8(soft));
        __m128i r = b0;
        unsigned codeMask = 0;
        if (decode) {
            __m128i isHex1, isHex2;
            const __m128i high = HexDigits(b1, isHex1), low = HexDigits(b2, isHex2);
            const __m128i value = _mm_or_si128(_mm_slli_epi16(high, 4), low);  // no carry across bytes
            const __m128i zero = _mm_cmpeq_epi8(value, _mm_setzero_si128());
            const __m128i code = _mm_andnot_si128(zero, _mm_and_si128(equals, _mm_and_si128(isHex1, isHex2)));
            codeMask = static_cast<unsigned>(_mm_movemask_epi8(code));
            r = _mm_or_si128(_mm_andnot_si128(code, r), _mm_and_si128(code, value));
        }
        const unsigned drop = carry | softMask | (softMask << 1) | (softMask << 2) | (codeMask << 1) | (codeMask << 2);
        carry = drop >> 16;
        const unsigned keep = ~drop & 0xFFFFu;
        const __m128i lowIndices =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackIndices[keep & 0xFF].data()));
        const __m128i highIndices = _mm_add_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackIndices[keep >> 8].data())), _mm_set1_epi8(8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(r, lowIndices));
        o += static_cast<std::size_t>(__builtin_popcount(keep & 0xFF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(r, highIndices));
        o += static_cast<std::size_t>(__builtin_popcount(keep >> 8));
    }
    // The bytes that the last block's drops reach are skipped here.
    return i + static_cast<std::size_t>(__builtin_popcount(carry));
}
#endif

}  // namespace

std::size_t QuotedPrintableBlocks([[maybe_unused]] const char* in, [[maybe_unused]] std::size_t n,
                                  [[maybe_unused]] char* out, [[maybe_unused]] std::size_t& o,
                                  [[maybe_unused]] bool decode) {
#ifdef TES_HAVE_SHUFFLES
    static const bool haveShuffles = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    if (haveShuffles) return QuotedPrintableBlocksSsse3(in, n, out, o, decode);
#endif
    return 0;
}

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
    if constexpr (sizeof(U) == 1) i = QuotedPrintableBlocks(p, n, out, o, true);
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
