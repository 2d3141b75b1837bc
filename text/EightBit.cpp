// Transliteration of the upper half of Windows-1252 to 7-bit characters, and of the Latin
// letters with diacritics that Windows-1252 lacks to their base letters.
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "Transforms.h"
#include "Units.h"

namespace tes {

namespace {

// The replacement of every byte; bytes 0 to 130, 132 to 160 and 173 stay themselves.
constexpr std::array<unsigned char, 256> MakeSevenBitTable() {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
    auto set = [&t](const char* bytes, char to) {
        for (const char* b = bytes; *b; ++b) t[static_cast<unsigned char>(*b)] = static_cast<unsigned char>(to);
    };
    set("\xC0\xC1\xC2\xC3\xC4\xC5", 'A');
    set("\xC7", 'C');
    set("\xC8\xC9\xCA\xCB", 'E');
    set("\xCC\xCD\xCE\xCF", 'I');
    set("\xD1", 'N');
    set("\xD2\xD3\xD4\xD5\xD6", 'O');
    set("\xD9\xDA\xDB\xDC", 'U');
    set("\xDD", 'Y');
    set("\xE0\xE1\xE2\xE3\xE4\xE5", 'a');
    set("\xE7", 'c');
    set("\xE8\xE9\xEA\xEB", 'e');
    set("\xEC\xED\xEE\xEF", 'i');
    set("\xF1", 'n');
    set("\xF2\xF3\xF4\xF5\xF6", 'o');
    set("\xF9\xFA\xFB\xFC", 'u');
    set("\xFD\xFF", 'y');
    set("\xAB", '<');
    set("\xBB", '>');
    set("\xA6", '|');
    set("\xF7", ':');
    set("\x83\xA1\xA2\xA3\xA4\xA5\xA7\xA8\xA9\xAA\xAC\xAE\xAF"
        "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBC\xBD\xBE\xBF"
        "\xC6\xD0\xD7\xD8\xDE\xDF\xE6\xF0\xF8\xFE",
        '_');
    return t;
}

constexpr std::array<unsigned char, 256> kSevenBit = MakeSevenBitTable();

// The base letters of the foreign characters, over the few ranges of code points that hold
// Latin letters with diacritics.
struct BaseLetterRange {
    char32_t first;
    std::string_view letters;  // one per code point from first on; '.' where the character stays
};
#include "BaseLetters.inc"

// The unit that the foreign unit u becomes: its base letter, or u itself.
constexpr char32_t ForeignSevenBit(char32_t u) {
    const std::uint32_t cp = u - kForeignBase;
    for (const BaseLetterRange& range : kBaseLetterRanges) {
        if (cp - range.first < range.letters.size()) {
            const char base = range.letters[cp - range.first];
            return base == '.' ? u : static_cast<char32_t>(base);
        }
    }
    return u;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TES_HAVE_SHUFFLES 1

// The upper half of the table as eight rows of sixteen, for byte shuffles: row g holds the
// replacements of the bytes 0x80 + 16g to 0x8F + 16g.
alignas(32) constexpr auto kUpperRows = [] {
    std::array<std::array<unsigned char, 32>, 8> rows{};
    for (std::size_t g = 0; g < 8; ++g)
        for (std::size_t k = 0; k < 32; ++k) rows[g][k] = kSevenBit[0x80 + 16 * g + k % 16];
    return rows;
}();

// Thirty-two bytes at a time: each byte's row is picked by its high nibble, its entry by the
// low one, with no branch on the data. Bytes below 128 match no row and stay.
__attribute__((target("avx2"))) std::size_t StripEightBitAvx2(const char* in, std::size_t n, char* out) {
    __m256i rows[8];
    for (int g = 0; g < 8; ++g) rows[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(kUpperRows[g].data()));
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i entry = _mm256_and_si256(b, lowNibble);
        const __m256i row = _mm256_and_si256(_mm256_srli_epi16(b, 4), lowNibble);
        __m256i r = b;
        for (int g = 0; g < 8; ++g) {
            const __m256i here = _mm256_cmpeq_epi8(row, _mm256_set1_epi8(static_cast<char>(8 + g)));
            r = _mm256_blendv_epi8(r, _mm256_shuffle_epi8(rows[g], entry), here);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), r);
    }
    return i;
}

__attribute__((target("ssse3"))) std::size_t StripEightBitSsse3(const char* in, std::size_t n, char* out) {
    __m128i rows[8];
    for (int g = 0; g < 8; ++g) rows[g] = _mm_load_si128(reinterpret_cast<const __m128i*>(kUpperRows[g].data()));
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i entry = _mm_and_si128(b, lowNibble);
        const __m128i row = _mm_and_si128(_mm_srli_epi16(b, 4), lowNibble);
        __m128i r = b;
        for (int g = 0; g < 8; ++g) {
            const __m128i here = _mm_cmpeq_epi8(row, _mm_set1_epi8(static_cast<char>(8 + g)));
            r = _mm_or_si128(_mm_andnot_si128(here, r), _mm_and_si128(here, _mm_shuffle_epi8(rows[g], entry)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
    }
    return i;
}

// The widest of the above that the level allows; returns how many bytes it did.
std::size_t StripEightBitShuffled(const char* in, std::size_t n, char* out, Level level) {
    if (level >= Level::Avx2) return StripEightBitAvx2(in, n, out);
    if (level >= Level::Ssse3Popcnt) return StripEightBitSsse3(in, n, out);
    return 0;
}
#endif

// Mail text is mostly 7-bit: each block is copied whole, then its few bytes with the high bit
// set are looked up. Each returns where it stopped.
#if defined(__SSE2__)
std::size_t StripEightBitSse2(const char* in, std::size_t n, char* out, std::size_t i) {
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
        for (unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block)); high != 0; high &= high - 1) {
            const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(high));
            out[k] = static_cast<char>(kSevenBit[Code(in[k])]);
        }
    }
    return i;
}
#endif

std::size_t StripEightBitSwar(const char* in, std::size_t n, char* out, std::size_t i) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    for (; std::endian::native == std::endian::little && i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, 8);
        std::memcpy(out + i, &word, 8);
        for (std::uint64_t high = word & kHighBits; high != 0; high &= high - 1) {
            const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(high) / 8);
            out[k] = static_cast<char>(kSevenBit[Code(in[k])]);
        }
    }
    return i;
}

}  // namespace

template <class U>
std::size_t StripEightBit(std::basic_string_view<U> in, U* out) {
    const std::size_t n = in.size();
    std::size_t i = 0;
    if constexpr (sizeof(U) == 1) {
        const Level level = ActiveLevel();
#ifdef TES_HAVE_SHUFFLES
        i = StripEightBitShuffled(in.data(), n, out, level);
#endif
        // What the wide blocks left, a narrower block at a time.
#if defined(__SSE2__)
        if (level >= Level::Sse2)
            i = StripEightBitSse2(in.data(), n, out, i);
        else if (level >= Level::Swar)
            i = StripEightBitSwar(in.data(), n, out, i);
#else
        if (level >= Level::Swar) i = StripEightBitSwar(in.data(), n, out, i);
#endif
    }
    for (; i < n; ++i) {
        const std::uint32_t c = Code(in[i]);
        if constexpr (sizeof(U) == 1)
            out[i] = static_cast<U>(kSevenBit[c]);
        else
            out[i] = c < 256 ? static_cast<U>(kSevenBit[c]) : ForeignSevenBit(in[i]);
    }
    return n;
}

template std::size_t StripEightBit<char>(std::string_view, char*);
template std::size_t StripEightBit<char32_t>(std::u32string_view, char32_t*);

}  // namespace tes
