// Units: the characters that the transformations work on, and the buffers that hold them.
//
// A text is worked on either as Windows-1252 bytes (unit type char) or, when it holds
// characters that Windows-1252 lacks, as wide units (char32_t). A wide unit below 256 is the
// Windows-1252 byte of that value; a wide unit of kForeignBase or more is one foreign
// character, code point + kForeignBase. No table and no decoding ever yields a unit of 256 or
// more, so a foreign character can only come from the input, and every byte test (space, line
// end, ">", "=", "&", letter, digit) is false for it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "CpuLevel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tes {

inline constexpr char32_t kForeignBase = 0x100;

// The byte that stands for a foreign character among Windows-1252 bytes, where a text is packed
// one byte per character (Packed.h). A text holds no NUL, and every byte test is false for it as
// for a foreign unit, so that every transformation treats it as it treats a foreign character.
inline constexpr char kStandIn = '\0';

// The unsigned value of a unit: 0 to 255 for a Windows-1252 byte, 256 or more for a foreign
// character.
constexpr std::uint32_t Code(char c) { return static_cast<unsigned char>(c); }
constexpr std::uint32_t Code(char32_t c) { return c; }

// The unit holding the Windows-1252 byte b.
template <class U>
constexpr U ByteUnit(std::uint32_t b) {
    return static_cast<U>(static_cast<unsigned char>(b));
}

// Position of the first unit equal to u in [from, in.size()), or in.size() when there is none.
inline std::size_t FindUnit(std::string_view in, char u, std::size_t from) {
    if (from >= in.size()) return in.size();
    const void* hit = std::memchr(in.data() + from, static_cast<unsigned char>(u), in.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - in.data()) : in.size();
}
inline std::size_t FindUnit(std::u32string_view in, char32_t u, std::size_t from) {
    for (std::size_t i = from; i < in.size(); ++i)
        if (in[i] == u) return i;
    return in.size();
}

// Moves n units that may overlap; a no-op when source and target are the same place.
template <class U>
inline void MoveUnits(U* to, const U* from, std::size_t n) {
    if (to != from && n != 0) std::memmove(to, from, n * sizeof(U));
}

// Copies the units from in[i] on to out[o] on, up to the first unit equal to stop or the end
// (n), advancing i and o past what was copied. out is either in itself, with o <= i, or a
// separate buffer: every unit is read before anything is written over it. level is the
// caller's ActiveLevel(), read once per transformation.
//
// Whole blocks are stored even past the stop unit where that is safe: into a separate buffer,
// over the very same bytes, or far enough behind the reading. The units stored past o are
// written again later.
inline void CopyUntil(const char32_t* in, std::size_t n, std::size_t& i, char32_t* out, std::size_t& o,
                      char32_t stop, Level) {
    while (i < n && in[i] != stop) out[o++] = in[i++];
}

#if defined(__SSE2__)
// Sixteen bytes at a time, up to the block holding a stop byte: one that hits marks in the
// block's mask.
template <class Hits>
inline void CopyUntilSse2(const char* in, std::size_t n, std::size_t& i, char* out, std::size_t& o, Hits hitsOf) {
    while (i + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(hitsOf(block)));
        const std::size_t run = hits == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(hits));
        if (hits == 0 || out != in || o == i || i - o >= 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), block);
            i += run;
            o += run;
        } else {
            for (std::size_t k = 0; k < run; ++k) out[o++] = in[i++];
        }
        if (hits != 0) return;
    }
}
#endif

// Eight bytes at a time, looking for the stop byte in a word by the zero-byte test, up to the
// word holding it.
inline void CopyUntilSwar(const char* in, std::size_t n, std::size_t& i, char* out, std::size_t& o, char stop) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        const std::uint64_t pattern = kOnes * static_cast<unsigned char>(stop);
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            const std::uint64_t x = word ^ pattern;
            const std::uint64_t hits = (x - kOnes) & ~x & kHighs;
            const std::size_t run = hits == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(hits) / 8);
            if (hits == 0 || out != in || o == i || i - o >= 8) {
                std::memcpy(out + o, &word, 8);
                i += run;
                o += run;
            } else {
                for (std::size_t k = 0; k < run; ++k) out[o++] = in[i++];
            }
            if (hits != 0) return;
        }
    }
}

inline void CopyUntil(const char* in, std::size_t n, std::size_t& i, char* out, std::size_t& o, char stop,
                      Level level) {
#if defined(__SSE2__)
    if (level >= Level::Sse2)
        CopyUntilSse2(in, n, i, out, o, [pattern = _mm_set1_epi8(stop)](__m128i b) { return _mm_cmpeq_epi8(b, pattern); });
    else if (level >= Level::Swar)
        CopyUntilSwar(in, n, i, out, o, stop);
#else
    if (level >= Level::Swar) CopyUntilSwar(in, n, i, out, o, stop);
#endif
    while (i < n && in[i] != stop) out[o++] = in[i++];
}

// The same as CopyUntil, up to the first unit equal to either of two stop units.
inline void CopyUntilEither(const char32_t* in, std::size_t n, std::size_t& i, char32_t* out, std::size_t& o,
                            char32_t stop, char32_t other, Level) {
    while (i < n && in[i] != stop && in[i] != other) out[o++] = in[i++];
}

inline void CopyUntilEither(const char* in, std::size_t n, std::size_t& i, char* out, std::size_t& o, char stop,
                            char other, [[maybe_unused]] Level level) {
#if defined(__SSE2__)
    if (level >= Level::Sse2) {
        CopyUntilSse2(in, n, i, out, o, [first = _mm_set1_epi8(stop), second = _mm_set1_epi8(other)](__m128i b) {
            return _mm_or_si128(_mm_cmpeq_epi8(b, first), _mm_cmpeq_epi8(b, second));
        });
    }
#endif
    while (i < n && in[i] != stop && in[i] != other) out[o++] = in[i++];
}

// A block of units that is not cleared when taken: only what is written is touched, so a
// generous capacity costs address space, not memory. Move-only; Clone copies the used part.
template <class U>
class Units {
public:
    Units() = default;
    explicit Units(std::size_t capacity) { Reserve(capacity); }
    Units(const U* p, std::size_t n) : Units(n) { Append(p, n); }
    explicit Units(std::basic_string_view<U> s) : Units(s.data(), s.size()) {}

    Units(Units&& other) noexcept { Swap(other); }
    Units& operator=(Units&& other) noexcept {
        Units(std::move(other)).Swap(*this);
        return *this;
    }
    Units(const Units&) = delete;
    Units& operator=(const Units&) = delete;

    Units Clone() const { return Units(data(), size_); }

    U* data() { return data_.get(); }
    const U* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    std::basic_string_view<U> View() const { return {data(), size_}; }

    // Sets the used length after units were written through data(); n never exceeds capacity.
    void SetSize(std::size_t n) { size_ = n; }

    // Makes room for at least capacity units, keeping the used part. Growth uses realloc, which
    // moves large blocks by remapping their pages instead of copying them.
    void Reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        if (capacity > SIZE_MAX / sizeof(U)) throw std::bad_alloc();
        void* p = std::realloc(data_.get(), capacity * sizeof(U));
        if (!p) throw std::bad_alloc();
        data_.release();
        data_.reset(static_cast<U*>(p));
        capacity_ = capacity;
    }
    void Append(const U* p, std::size_t n) {
        Reserve(size_ + n);
        if (n) std::memcpy(data() + size_, p, n * sizeof(U));
        size_ += n;
    }
    void Swap(Units& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    struct Free {
        void operator()(U* p) const { std::free(p); }
    };
    std::unique_ptr<U, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace tes
