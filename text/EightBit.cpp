// Transliteration of the upper half of Windows-1252 to 7-bit characters.
#include <array>
#include <bit>
#include <cstring>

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

}  // namespace

template <class U>
std::size_t StripEightBit(std::basic_string_view<U> in, U* out) {
    const std::size_t n = in.size();
    std::size_t i = 0;
    if constexpr (sizeof(U) == 1) {
        // Mail text is mostly 7-bit: each block is copied whole, then its few bytes with the
        // high bit set are looked up.
#if defined(__SSE2__)
        for (; i + 16 <= n; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.data() + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
            for (unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block)); high != 0; high &= high - 1) {
                const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(high));
                out[k] = static_cast<U>(kSevenBit[Code(in[k])]);
            }
        }
#else
        constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
        for (; std::endian::native == std::endian::little && i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, in.data() + i, 8);
            std::memcpy(out + i, &word, 8);
            for (std::uint64_t high = word & kHighBits; high != 0; high &= high - 1) {
                const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(high) / 8);
                out[k] = static_cast<U>(kSevenBit[Code(in[k])]);
            }
        }
#endif
    }
    for (; i < n; ++i) {
        const std::uint32_t c = Code(in[i]);
        out[i] = c < 256 ? static_cast<U>(kSevenBit[c]) : in[i];
    }
    return n;
}

template std::size_t StripEightBit<char>(std::string_view, char*);
template std::size_t StripEightBit<char32_t>(std::u32string_view, char32_t*);

}  // namespace tes
