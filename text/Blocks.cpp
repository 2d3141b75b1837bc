// Block-wise fast paths: sixteen bytes a step, deciding every special byte of a block at once
// and packing the bytes that stay to the front. Each serves a transformation whose decisions
// depend only on the input, never on what was written, so that a block needs no order.
#include "Blocks.h"
#include "Lines.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define TES_HAVE_SHUFFLES 1
#endif

namespace tes {

#ifdef TES_HAVE_SHUFFLES
namespace {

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

// Stores the bytes of r whose bits are set in keep, in order, at out + o, and advances o. Writes
// sixteen bytes at most, from out + o on.
__attribute__((target("ssse3,popcnt"))) inline void PackStore(__m128i r, unsigned keep, char* out, std::size_t& o) {
    const __m128i lowIndices = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackIndices[keep & 0xFF].data()));
    const __m128i highIndices = _mm_add_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackIndices[keep >> 8].data())), _mm_set1_epi8(8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(r, lowIndices));
    o += static_cast<std::size_t>(__builtin_popcount(keep & 0xFF));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(r, highIndices));
    o += static_cast<std::size_t>(__builtin_popcount(keep >> 8));
}

// The write position of a block loop, kept in a register while the loop runs and handed back
// at its end: through a reference it would be stored and loaded again at every step, since the
// bytes written through out may be anything.
class WritePosition {
public:
    explicit WritePosition(std::size_t& caller) : caller_(caller), value(caller) {}
    ~WritePosition() { caller_ = value; }
    WritePosition(const WritePosition&) = delete;
    WritePosition& operator=(const WritePosition&) = delete;

private:
    std::size_t& caller_;

public:
    std::size_t value;
};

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

// The quote run of the line that the blocks stand in, read at the line's start while the input
// there is still as it came: its length and which of its units are marks. A run longer than 64
// units is not kept: the blocks stop before its line.
class RunAtLineStart {
public:
    // Reads the run of the line that starts at k; false when it is too long to keep.
    bool Read(const char* in, std::size_t n, std::size_t k) {
        std::size_t j = k;
        std::uint64_t marks = 0;
        while (j < n && in[j] == '>') {
            if (j - k >= 64) return false;
            marks |= std::uint64_t{1} << (j - k);
            ++j;
            if (j < n && in[j] == ' ') {
                if (j - k >= 64) return false;
                ++j;
            }
        }
        seen_ = true, length_ = j - k, marks_ = marks;
        return true;
    }
    // Takes note of the lines that start after the LFs of a step, lfs holding a bit for each
    // byte from in + base on: the last one is the line that the step ends in.
    bool Note(const char* in, std::size_t n, std::size_t base, std::uint64_t lfs) {
        if (lfs == 0) return true;
        const std::size_t start = base + static_cast<std::size_t>(64 - std::countl_zero(lfs));
        if (start < n && in[start] == '>') return Read(in, n, start);
        seen_ = true, length_ = 0, marks_ = 0;
        return true;
    }
    // Takes note of the line that starts where the blocks end, after an LF that the last step's
    // drops reached; the input from there on is still as it came, so a run too long to keep is
    // read from it at the end.
    void NoteAtEnd(const char* in, std::size_t n, std::size_t end) {
        if (!Read(in, n, end)) seen_ = true, atEnd_ = end;
    }
    // Makes run the run of the line that the blocks ended in, when one started in them.
    void Into(LineRun& run, const char* in, std::size_t n) const {
        if (!seen_) return;
        if (atEnd_ != kNone) {
            run.Take(in + atEnd_, QuoteRunLength(in, n, atEnd_));
            return;
        }
        char units[64];
        for (std::size_t k = 0; k < length_; ++k) units[k] = (marks_ >> k) & 1 ? '>' : ' ';
        run.Take(units, length_);
    }

private:
    static constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t atEnd_ = kNone;
    bool seen_ = false;
    std::size_t length_ = 0;
    std::uint64_t marks_ = 0;
};

// Sixteen bytes a step. Every "=" is decided by itself and the bytes after it: a code's digits and
// a soft break's line end are never "=", so no decision depends on another. The bytes that a
// step's codes and breaks drop are masked out and the rest packed to the front; drops that reach
// into the next block are carried over. A soft break whose next line starts with a mark may take
// that line's quote run, which depends on the line before: the blocks stop at its "=" (nothing
// dropped before it reaches it, since it is neither a digit nor a line end), and keep note of
// the run of the line that they stand in.
__attribute__((target("ssse3,popcnt"))) std::size_t QuotedPrintableBlocksSsse3(const char* in, std::size_t n,
                                                                             std::size_t i, char* out,
                                                                             std::size_t& written, bool decode,
                                                                             RunAtLineStart& line) {
    WritePosition position(written);
    std::size_t& o = position.value;
    unsigned carry = 0;
    const __m128i lf = _mm_set1_epi8('\n'), mark = _mm_set1_epi8('>');
    for (; i + 19 <= n; i += 16) {
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 1));
        const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 2));
        const __m128i equals = _mm_cmpeq_epi8(b0, _mm_set1_epi8('='));
        const unsigned equalsMask = static_cast<unsigned>(_mm_movemask_epi8(equals));
        const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b0, lf)));
        if (equalsMask == 0 && carry == 0) {
            if (!line.Note(in, n, i, lfs)) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), b0);
            o += 16;
            continue;
        }
        const __m128i softCrLf = _mm_and_si128(
            equals, _mm_and_si128(_mm_cmpeq_epi8(b1, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(b2, lf)));
        const __m128i softLf = _mm_and_si128(equals, _mm_cmpeq_epi8(b1, lf));
        const unsigned crLfMask = static_cast<unsigned>(_mm_movemask_epi8(softCrLf));
        const unsigned lfMask = static_cast<unsigned>(_mm_movemask_epi8(softLf));
        unsigned stop = 16, lanes = 0xFFFFu;
        if ((crLfMask | lfMask) != 0) {
            const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 3));
            const unsigned quotedBreaks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                _mm_and_si128(softCrLf, _mm_cmpeq_epi8(b3, mark)), _mm_and_si128(softLf, _mm_cmpeq_epi8(b2, mark)))));
            if (quotedBreaks != 0) {
                stop = static_cast<unsigned>(std::countr_zero(quotedBreaks));
                lanes = (1u << stop) - 1;
            }
        }
        if (!line.Note(in, n, i, lfs & lanes)) break;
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
        const unsigned drop = carry | crLfMask | (crLfMask << 1) | (crLfMask << 2) | lfMask | (lfMask << 1) |
                              (codeMask << 1) | (codeMask << 2);
        if (stop < 16) {
            // The bytes from the stop on are still to be read: the kept ones are packed aside,
            // not stored with the sixteen bytes that PackStore writes.
            alignas(16) char packed[32];
            std::size_t count = 0;
            PackStore(r, ~drop & lanes, packed, count);
            std::memcpy(out + o, packed, count);
            o += count;
            return i + stop;
        }
        PackStore(r, ~drop & lanes, out, o);
        carry = drop >> 16;
    }
    // The bytes that the last block's drops reach are skipped here; when they end with the LF of
    // a soft break, the next line starts there.
    const std::size_t end = i + static_cast<std::size_t>(__builtin_popcount(carry));
    if (end > i && in[end - 1] == '\n') line.NoteAtEnd(in, n, end);
    return end;
}
// The same as HexDigits, thirty-two bytes at a time.
__attribute__((target("avx2"))) inline __m256i HexDigits32(__m256i b, __m256i& isDigit) {
    const __m256i digit = _mm256_sub_epi8(b, _mm256_set1_epi8('0'));
    const __m256i isDecimal = _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
    const __m256i letter = _mm256_sub_epi8(_mm256_or_si256(b, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
    const __m256i isLetter = _mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(5)), letter);
    isDigit = _mm256_or_si256(isDecimal, isLetter);
    return _mm256_or_si256(_mm256_and_si256(isDecimal, digit),
                           _mm256_and_si256(isLetter, _mm256_add_epi8(letter, _mm256_set1_epi8(10))));
}

// The same as QuotedPrintableBlocksSsse3, thirty-two bytes a step, packed a half at a time.
__attribute__((target("avx2,popcnt"))) std::size_t QuotedPrintableBlocksAvx2(const char* in, std::size_t n,
                                                                           std::size_t i, char* out,
                                                                           std::size_t& written, bool decode,
                                                                           RunAtLineStart& line) {
    WritePosition position(written);
    std::size_t& o = position.value;
    std::uint64_t carry = 0;
    const __m256i lf = _mm256_set1_epi8('\n'), mark = _mm256_set1_epi8('>');
    for (; i + 35 <= n; i += 32) {
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 1));
        const __m256i b2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 2));
        const __m256i equals = _mm256_cmpeq_epi8(b0, _mm256_set1_epi8('='));
        const auto equalsMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(equals));
        const auto lfs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b0, lf)));
        if (equalsMask == 0 && carry == 0) {
            if (!line.Note(in, n, i, lfs)) break;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + o), b0);
            o += 32;
            continue;
        }
        const __m256i softCrLf = _mm256_and_si256(
            equals, _mm256_and_si256(_mm256_cmpeq_epi8(b1, _mm256_set1_epi8('\r')), _mm256_cmpeq_epi8(b2, lf)));
        const __m256i softLf = _mm256_and_si256(equals, _mm256_cmpeq_epi8(b1, lf));
        const std::uint64_t crLfMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(softCrLf));
        const std::uint64_t lfMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(softLf));
        unsigned stop = 32;
        std::uint32_t lanes = 0xFFFFFFFFu;
        if ((crLfMask | lfMask) != 0) {
            const __m256i b3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 3));
            const auto quotedBreaks = static_cast<std::uint32_t>(_mm256_movemask_epi8(
                _mm256_or_si256(_mm256_and_si256(softCrLf, _mm256_cmpeq_epi8(b3, mark)),
                                _mm256_and_si256(softLf, _mm256_cmpeq_epi8(b2, mark)))));
            if (quotedBreaks != 0) {
                stop = static_cast<unsigned>(std::countr_zero(quotedBreaks));
                lanes = (std::uint32_t{1} << stop) - 1;
            }
        }
        if (!line.Note(in, n, i, lfs & lanes)) break;
        __m256i r = b0;
        std::uint64_t codeMask = 0;
        if (decode) {
            __m256i isHex1, isHex2;
            const __m256i high = HexDigits32(b1, isHex1), low = HexDigits32(b2, isHex2);
            const __m256i value = _mm256_or_si256(_mm256_slli_epi16(high, 4), low);  // no carry across bytes
            const __m256i zero = _mm256_cmpeq_epi8(value, _mm256_setzero_si256());
            const __m256i code = _mm256_andnot_si256(zero, _mm256_and_si256(equals, _mm256_and_si256(isHex1, isHex2)));
            codeMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(code));
            r = _mm256_blendv_epi8(r, value, code);
        }
        const std::uint64_t drop = carry | crLfMask | (crLfMask << 1) | (crLfMask << 2) | lfMask | (lfMask << 1) |
                                   (codeMask << 1) | (codeMask << 2);
        const auto keep = static_cast<unsigned>(~drop & lanes);
        if (stop < 32) {
            alignas(32) char packed[48];
            std::size_t count = 0;
            PackStore(_mm256_castsi256_si128(r), keep & 0xFFFFu, packed, count);
            PackStore(_mm256_extracti128_si256(r, 1), keep >> 16, packed, count);
            std::memcpy(out + o, packed, count);
            o += count;
            return i + stop;
        }
        PackStore(_mm256_castsi256_si128(r), keep & 0xFFFFu, out, o);
        PackStore(_mm256_extracti128_si256(r, 1), keep >> 16, out, o);
        carry = drop >> 32;
    }
    const std::size_t end = i + static_cast<std::size_t>(__builtin_popcountll(carry));
    if (end > i && in[end - 1] == '\n') line.NoteAtEnd(in, n, end);
    return end;
}

// Copies sixty-four bytes when they are all ASCII, and says whether it did.
__attribute__((target("ssse3"))) inline bool CopyAscii64(const char* in, char* out, std::size_t& o) {
    const __m128i q0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i q1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    const __m128i q2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
    const __m128i q3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 48));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(q0, q1), _mm_or_si128(q2, q3))) != 0) return false;
    if (out + o == in) {  // in place, with nothing dropped yet: the bytes are where they go
        o += 64;
        return true;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), q0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 16), q1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 32), q2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 48), q3);
    o += 64;
    return true;
}

// Sixteen bytes a step. Each lead C2 or C3 becomes the byte that it and its continuation stand
// for, which is the continuation plus 0x40 after C3; the continuation is dropped. A block whose
// bytes with the high bit set are anything but such pairs (a C2 pair below U+00A0, whose
// character may have no Windows-1252 byte, included) ends the run. A pair may straddle two
// blocks: the lead's block writes it, the next one drops the continuation.
__attribute__((target("ssse3,popcnt"))) std::size_t Utf8BlocksSsse3(const char* in, std::size_t n, std::size_t i,
                                                                  char* out, std::size_t& written,
                                                                  const SignBytes& signs) {
    WritePosition position(written);
    std::size_t& o = position.value;
    unsigned leadBefore = 0;  // the byte before the block is a lead whose pair was written
    const __m128i lowest = _mm_set1_epi8(static_cast<char>(0xC0));  // bytes below it, signed, are continuations
    while (i + 17 <= n) {
        // A long run of ASCII is copied four blocks at a time. The test is on so long a run that
        // in accented text it fails every time: the branch is foreseen either way.
        if (leadBefore == 0 && i + 64 <= n && CopyAscii64(in + i, out, o)) {
            i += 64;
            continue;
        }
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(b0));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 1));
        const __m128i isC2 = _mm_cmpeq_epi8(b0, _mm_set1_epi8(static_cast<char>(0xC2)));
        const __m128i isC3 = _mm_cmpeq_epi8(b0, _mm_set1_epi8(static_cast<char>(0xC3)));
        const __m128i lead = _mm_or_si128(isC2, isC3);
        const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
        const unsigned continuations = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(b0, lowest)));
        const unsigned nextContinuations = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(b1, lowest)));
        // After C2, only A0 to BF: signed, -96 to -65.
        const __m128i upperHalf = _mm_cmpgt_epi8(b1, _mm_set1_epi8(static_cast<char>(0x9F)));
        const unsigned lowC2 =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(upperHalf, isC2)));
        const unsigned pairLeads = leads & nextContinuations & ~lowC2;
        const unsigned pairContinuations = continuations & ((pairLeads << 1) | leadBefore);
        const unsigned others = high & ~(pairLeads | pairContinuations) & 0xFFFFu;
        const __m128i value = _mm_add_epi8(b1, _mm_and_si128(isC3, _mm_set1_epi8(0x40)));
        const __m128i r = _mm_or_si128(_mm_andnot_si128(lead, b0), _mm_and_si128(lead, value));
        if (others == 0) {
            PackStore(r, ~continuations & 0xFFFFu, out, o);
            leadBefore = leads >> 15;
            i += 16;
            continue;
        }
        // The block up to the first other byte, which starts no pair and ends none. The bytes
        // from that one on are still to be read: where the writing is close behind, only what
        // the part gives is written.
        const unsigned before = static_cast<unsigned>(std::countr_zero(others));
        const unsigned keep = ~continuations & ((1u << before) - 1);
        if (o + 16 <= i + before) {
            PackStore(r, keep, out, o);
        } else {
            alignas(16) char part[16];
            std::size_t length = 0;
            PackStore(r, keep, part, length);
            for (std::size_t k = 0; k < length; ++k) out[o + k] = part[k];
            o += length;
        }
        i += before;
        leadBefore = 0;
        // A sign in three bytes is taken here; anything else is left to the caller.
        if (i + 3 > n || static_cast<unsigned char>(in[i]) != 0xE2) return i;
        const auto second = static_cast<unsigned>(static_cast<unsigned char>(in[i + 1])) - 0x80;
        const auto third = static_cast<unsigned>(static_cast<unsigned char>(in[i + 2])) - 0x80;
        if (second >= signs.size() || third >= 64 || signs[second][third] == 0) return i;
        out[o++] = static_cast<char>(signs[second][third]);
        i += 3;
    }
    return i + leadBefore;
}

// Checks UTF-8 sixteen bytes a step: two-byte forms of any lead, and three-byte forms of the
// leads E1 to EC and EE to EF, whose every continuation is allowed; stops at anything else.
__attribute__((target("ssse3,popcnt"))) std::size_t Utf8ValidBlocksSsse3(const char* in, std::size_t n,
                                                                       std::size_t i) {
    unsigned carried = 0;  // continuations at the block's first two places, of forms begun before
    const __m128i lowest = _mm_set1_epi8(static_cast<char>(0xC0));
    while (i + 18 <= n) {
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 1));
        const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 2));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(b0));
        // Signed: C2 to DF are -62 to -33, E1 to EF -31 to -17 but for ED, -19.
        const unsigned leads2 = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(b0, _mm_set1_epi8(-63)), _mm_cmplt_epi8(b0, _mm_set1_epi8(-32)))));
        const unsigned leads3 = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(
            _mm_cmpeq_epi8(b0, _mm_set1_epi8(static_cast<char>(0xED))),
            _mm_and_si128(_mm_cmpgt_epi8(b0, _mm_set1_epi8(-32)), _mm_cmplt_epi8(b0, _mm_set1_epi8(-16))))));
        const unsigned continuations = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(b0, lowest)));
        const unsigned next1 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(b1, lowest)));
        const unsigned next2 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(b2, lowest)));
        const unsigned pairs = leads2 & next1;
        const unsigned triples = leads3 & next1 & next2;
        const unsigned formContinuations =
            continuations & (((pairs | triples) << 1) | (triples << 2) | carried) & 0xFFFFu;
        const unsigned others = high & ~(pairs | triples | formContinuations) & 0xFFFFu;
        if (others != 0) {
            i += static_cast<unsigned>(std::countr_zero(others));
            // E0 and ED, whose second byte has a narrower range, are checked here.
            const auto b = static_cast<unsigned char>(in[i]);
            if ((b != 0xE0 && b != 0xED) || i + 3 > n) return i;
            const auto second = static_cast<unsigned char>(in[i + 1]), third = static_cast<unsigned char>(in[i + 2]);
            if (second < (b == 0xE0 ? 0xA0 : 0x80) || second > (b == 0xED ? 0x9F : 0xBF) || (third & 0xC0) != 0x80)
                return i;
            i += 3;
            carried = 0;
            continue;
        }
        carried = (((pairs | triples) >> 15) | (triples >> 14)) & 1u;
        carried |= ((triples >> 15) & 1u) << 1;
        i += 16;
    }
    return i + static_cast<std::size_t>(__builtin_popcount(carried));
}

// For each 8-bit mask of the bytes of eight that take two bytes in UTF-8, the indices that
// gather, from their interleaved first and second bytes, the bytes that stay.
constexpr auto kExpandIndices = [] {
    std::array<std::array<std::uint8_t, 16>, 256> table{};
    for (std::size_t mask = 0; mask < 256; ++mask) {
        std::size_t k = 0;
        for (std::uint8_t bit = 0; bit < 8; ++bit) {
            table[mask][k++] = static_cast<std::uint8_t>(2 * bit);
            if (mask & (1u << bit)) table[mask][k++] = static_cast<std::uint8_t>(2 * bit + 1);
        }
        for (; k < 16; ++k) table[mask][k] = 0x80;
    }
    return table;
}();

// The UTF-8 form of eight bytes, with no branch on what they hold but the rare bytes 0x80 to
// 0x9F, whose forms the table gives.
__attribute__((target("ssse3,popcnt"))) inline void ExpandEight(const char* in, char* out, std::size_t& o,
                                                               const Utf8Forms& forms) {
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(x)) & 0xFFu;
    const __m128i controlsEnd = _mm_set1_epi8(static_cast<char>(0xA0));  // below it, signed: 0x80 to 0x9F
    if ((static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, controlsEnd))) & 0xFFu) != 0) {
        for (std::size_t k = 0; k < 8; ++k) {
            const auto& form = forms[static_cast<unsigned char>(in[k])];
            std::memcpy(out + o, form.data() + 1, 3);
            o += static_cast<std::size_t>(form[0]);
        }
        return;
    }
    const __m128i isHigh = _mm_cmplt_epi8(x, _mm_setzero_si128());
    const __m128i lead = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 6), _mm_set1_epi8(0x03)),
                                      _mm_set1_epi8(static_cast<char>(0xC0)));
    const __m128i first = _mm_or_si128(_mm_andnot_si128(isHigh, x), _mm_and_si128(isHigh, lead));
    const __m128i second =
        _mm_or_si128(_mm_and_si128(x, _mm_set1_epi8(0x3F)), _mm_set1_epi8(static_cast<char>(0x80)));
    const __m128i pairs = _mm_unpacklo_epi8(first, second);
    const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kExpandIndices[high].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(pairs, indices));
    o += 8 + static_cast<std::size_t>(__builtin_popcount(high));
}

// Eight bytes a step: ASCII stays, a byte of 0xA0 or more becomes C2 or C3 and a continuation.
// Eight that hold a byte from 0x80 to 0x9F, whose forms may be longer, take the table's forms.
__attribute__((target("ssse3,popcnt"))) std::size_t Utf8FromBytesSsse3(const char* in, std::size_t n, std::size_t i,
                                                                     char* out, std::size_t& written,
                                                                     const Utf8Forms& forms) {
    WritePosition position(written);
    std::size_t& o = position.value;
    // Sixty-four bytes a step: copied whole when they are all ASCII, a test that accented text
    // fails nearly every time, so that the branch is foreseen either way.
    for (; i + 64 <= n; i += 64) {
        if (CopyAscii64(in + i, out, o)) continue;
        for (std::size_t k = 0; k < 64; k += 8) ExpandEight(in + i + k, out, o, forms);
    }
    for (; i + 8 <= n; i += 8) ExpandEight(in + i, out, o, forms);
    return i;
}

}  // namespace
#endif

std::size_t Utf8Blocks([[maybe_unused]] const char* in, [[maybe_unused]] std::size_t n, std::size_t i,
                       [[maybe_unused]] char* out, [[maybe_unused]] std::size_t& o,
                       [[maybe_unused]] const SignBytes& signs, [[maybe_unused]] Level level) {
#ifdef TES_HAVE_SHUFFLES
    if (level >= Level::Ssse3Popcnt) return Utf8BlocksSsse3(in, n, i, out, o, signs);
#endif
    return i;
}

std::size_t Utf8ValidBlocks([[maybe_unused]] const char* in, [[maybe_unused]] std::size_t n, std::size_t i,
                            [[maybe_unused]] Level level) {
#ifdef TES_HAVE_SHUFFLES
    if (level >= Level::Ssse3Popcnt) return Utf8ValidBlocksSsse3(in, n, i);
#endif
    return i;
}

std::size_t Utf8FromBytes([[maybe_unused]] const char* in, [[maybe_unused]] std::size_t n, std::size_t i,
                          [[maybe_unused]] char* out, [[maybe_unused]] std::size_t& o,
                          [[maybe_unused]] const Utf8Forms& forms, [[maybe_unused]] Level level) {
#ifdef TES_HAVE_SHUFFLES
    if (level >= Level::Ssse3Popcnt) return Utf8FromBytesSsse3(in, n, i, out, o, forms);
#endif
    return i;
}

std::size_t QuotedPrintableBlocks([[maybe_unused]] const char* in, [[maybe_unused]] std::size_t n, std::size_t i,
                                  [[maybe_unused]] char* out, [[maybe_unused]] std::size_t& o,
                                  [[maybe_unused]] bool decode, [[maybe_unused]] LineRun& run,
                                  [[maybe_unused]] Level level) {
#ifdef TES_HAVE_SHUFFLES
    if (level >= Level::Ssse3Popcnt) {
        RunAtLineStart line;
        i = level >= Level::Avx2 ? QuotedPrintableBlocksAvx2(in, n, i, out, o, decode, line)
                                 : QuotedPrintableBlocksSsse3(in, n, i, out, o, decode, line);
        line.Into(run, in, n);
    }
#endif
    return i;
}

}  // namespace tes
