#include "HtmlEntities.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "Units.h"

namespace tes {

// ---- the entity table

namespace {

constexpr const char* kNamedForms[128] = {
    "&euro;",   "(null)",   "(null)",  "(null)",   "(null)",  "(null)",   "(null)",   "(null)",    // 128
    "(null)",   "(null)",   "(null)",  "&lsaquo;", "&OElig;", "(null)",   "(null)",   "(null)",    // 136
    "(null)",   "(null)",   "(null)",  "(null)",   "(null)",  "(null)",   "(null)",   "(null)",    // 144
    "(null)",   "&trade;",  "(null)",  "&rsaquo;", "&oelig;", "(null)",   "(null)",   "&Yuml;",    // 152
    "&nbsp;",   "&iexcl;",  "&cent;",  "&pound;",  "&curren;", "&yen;",   "&brvbar;", "&sect;",    // 160
    "&uml;",    "&copy;",   "&ordf;",  "&laquo;",  "&not;",   "&shy;",    "&reg;",    "&macr;",    // 168
    "&deg;",    "&plusmn;", "&sup2;",  "&sup3;",   "&acute;", "&micro;",  "&para;",   "&middot;",  // 176
    "&cedil;",  "&sup1;",   "&ordm;",  "&raquo;",  "&frac14;", "&frac12;", "&frac34;", "&iquest;", // 184
    "&Agrave;", "&Aacute;", "&Acirc;", "&Atilde;", "&Auml;",  "&Aring;",  "&AElig;",  "&Ccedil;",  // 192
    "&Egrave;", "&Eacute;", "&Ecirc;", "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;", "&Iuml;",    // 200
    "&ETH;",    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;", "&Otilde;", "&Ouml;",  "&times;",   // 208
    "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;", "&Uuml;",  "&Yacute;", "&THORN;",  "&szlig;",   // 216
    "&agrave;", "&aacute;", "&acirc;", "&atilde;", "&auml;",  "&aring;",  "&aelig;",  "&ccedil;",  // 224
    "&egrave;", "&eacute;", "&ecirc;", "&euml;",   "&igrave;", "&iacute;", "&icirc;", "&iuml;",    // 232
    "&eth;",    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;", "&otilde;", "&ouml;",  "&divide;",  // 240
    "&oslash;", "&ugrave;", "&uacute;", "&ucirc;", "&uuml;",  "&yacute;", "&thorn;",  "&yuml;",    // 248
};

struct DecimalForms {
    char text[128][7];
};
constexpr DecimalForms MakeDecimalForms() {
    DecimalForms forms{};
    for (int r = 0; r < 128; ++r) {
        const int code = 128 + r;
        char* t = forms.text[r];
        t[0] = '&', t[1] = '#';
        t[2] = static_cast<char>('0' + code / 100), t[3] = static_cast<char>('0' + code / 10 % 10);
        t[4] = static_cast<char>('0' + code % 10), t[5] = ';', t[6] = '\0';
    }
    return forms;
}
constexpr DecimalForms kDecimalForms = MakeDecimalForms();

// The character of row r: the byte itself, but a plain space for the no-break space.
constexpr unsigned char RowCharacter(int r) { return r + 128 == 160 ? 32 : static_cast<unsigned char>(r + 128); }

constexpr std::array<EntityRow, 128> MakeEntityTable() {
    std::array<EntityRow, 128> table{};
    for (int r = 0; r < 128; ++r) table[static_cast<std::size_t>(r)] = {RowCharacter(r), kDecimalForms.text[r], kNamedForms[r]};
    return table;
}

constexpr std::size_t kNamedCount = [] {
    std::size_t count = 0;
    for (const char* name : kNamedForms) count += name[0] == '&';
    return count;
}();
static_assert(kNamedCount == 103);

// The bytes of a form of at most eight bytes read as a little-endian word.
constexpr std::uint64_t ReferenceKey(std::string_view form) {
    std::uint64_t key = 0;
    for (std::size_t k = 0; k < form.size(); ++k) key |= std::uint64_t{static_cast<unsigned char>(form[k])} << (8 * k);
    return key;
}

}  // namespace

constinit const std::array<EntityRow, 128> kEntityTable = MakeEntityTable();

// ---- the one-pass decoder

namespace {

bool IsDigit(std::uint32_t c) { return c >= '0' && c <= '9'; }
bool IsNameCharacter(std::uint32_t c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The HTML named references, from HtmlNames.inc: the names' bytes one after another, each
// name's length and its one or two code points (the second 0 for none), sorted by the bytes.
constexpr char kNameText[] =
#define TES_HTML_NAME(name, first, second) name
#include "HtmlNames.inc"
#undef TES_HTML_NAME
    ;
constexpr std::uint8_t kNameLengths[] = {
#define TES_HTML_NAME(name, first, second) sizeof(name) - 1,
#include "HtmlNames.inc"
#undef TES_HTML_NAME
};
constexpr char32_t kNameCodePoints[][2] = {
#define TES_HTML_NAME(name, first, second) {first, second},
#include "HtmlNames.inc"
#undef TES_HTML_NAME
};
constexpr std::size_t kNameCount = std::size(kNameLengths);
static_assert(sizeof(kNameText) - 1 < 65536);

constexpr std::array<std::uint16_t, kNameCount> kNameStarts = [] {
    std::array<std::uint16_t, kNameCount> starts{};
    std::size_t at = 0;
    for (std::size_t k = 0; k < kNameCount; ++k) starts[k] = static_cast<std::uint16_t>(at), at += kNameLengths[k];
    return starts;
}();

constexpr std::string_view NameAt(std::size_t k) { return {kNameText + kNameStarts[k], kNameLengths[k]}; }

// The bytes between "&" and ";" of the longest name.
constexpr std::size_t kLongestName = [] {
    std::size_t longest = 0;
    for (const std::uint8_t length : kNameLengths) longest = std::max<std::size_t>(longest, length);
    return longest;
}();

static_assert([] {
    for (std::size_t k = 1; k < kNameCount; ++k)
        if (!(NameAt(k - 1) < NameAt(k))) return false;
    return true;
}(), "HtmlNames.inc is sorted by the names' bytes");

// The index of name in the list, or -1.
int FindName(std::string_view name) {
    std::size_t low = 0, high = kNameCount;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const int order = NameAt(middle).compare(name);
        if (order == 0) return static_cast<int>(middle);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

// The code points of the bytes 0x80 to 0x9F, as the text's conversions map them (the five
// unassigned bytes to the C1 control of their own value).
constexpr char32_t kHighCodePoints[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The unit of a code point: its Windows-1252 byte where it has one, else a foreign unit.
constexpr char32_t UnitOfCodePoint(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return codePoint;
    for (std::size_t k = 0; k < 32; ++k)
        if (kHighCodePoints[k] == codePoint) return static_cast<char32_t>(0x80 + k);
    return kForeignBase + codePoint;
}

// A reference found at an "&": its length in units and the one or two units it stands for
// (the second 0 for none); length 0 when the "&" starts none.
struct Match {
    std::size_t length;
    char32_t units[2];
};

// The short forms, of at most eight units from the "&" to the ";" included, whose characters
// all have a Windows-1252 byte: every reference of kEntityTable with the table's character,
// and every HTML name of that kind that the table lacks. A perfect hash keyed by the form's
// bytes read as a little-endian word (the "&" in the lowest byte, zeros after the ";") finds
// a form in one probe: the word's product with the multiplier gives a bucket and a base slot,
// and the bucket's displacement, chosen when the table is built, moves the bases of its forms
// to slots of their own.
constexpr int kBucketBits = 7, kSlotBits = 10;
constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits, kSlots = std::size_t{1} << kSlotBits;

struct ShortSlot {
    std::uint64_t key;    // 0: empty (a form's word is never 0: it holds the "&")
    std::uint16_t bytes;  // the first byte, and the second one in the high half (0 for none)
};

struct ShortForms {
    std::uint64_t multiplier = 0;
    std::array<std::uint16_t, kBuckets> displacement{};
    std::array<ShortSlot, kSlots> slots{};
};

constexpr std::size_t BucketOf(std::uint64_t product) { return static_cast<std::size_t>(product >> (64 - kBucketBits)); }
constexpr std::size_t BaseOf(std::uint64_t product) {
    return static_cast<std::size_t>(product >> (64 - kBucketBits - kSlotBits)) & (kSlots - 1);
}

struct ShortForm {
    std::uint64_t key;
    std::uint16_t bytes;
};
constexpr std::size_t kMostShortForms = 2 * 128 + kNameCount;

struct ShortFormList {
    std::array<ShortForm, kMostShortForms> forms{};
    std::size_t count = 0;
    constexpr bool Holds(std::uint64_t key) const {
        for (std::size_t k = 0; k < count; ++k)
            if (forms[k].key == key) return true;
        return false;
    }
};

constexpr ShortFormList MakeShortFormList() {
    ShortFormList list;
    for (int r = 0; r < 128; ++r) {
        list.forms[list.count++] = {ReferenceKey(kDecimalForms.text[r]), RowCharacter(r)};
        if (kNamedForms[r][0] == '&') list.forms[list.count++] = {ReferenceKey(kNamedForms[r]), RowCharacter(r)};
    }
    for (std::size_t k = 0; k < kNameCount; ++k) {
        if (kNameLengths[k] > 6) continue;
        const char32_t first = UnitOfCodePoint(kNameCodePoints[k][0]);
        const char32_t second = kNameCodePoints[k][1] ? UnitOfCodePoint(kNameCodePoints[k][1]) : 0;
        if (first >= kForeignBase || second >= kForeignBase) continue;
        std::uint64_t key = '&' | std::uint64_t{';'} << (8 * (kNameLengths[k] + 1));
        for (std::size_t c = 0; c < kNameLengths[k]; ++c)
            key |= std::uint64_t{static_cast<unsigned char>(NameAt(k)[c])} << (8 * (c + 1));
        if (!list.Holds(key)) list.forms[list.count++] = {key, static_cast<std::uint16_t>(first | second << 8)};
    }
    // The usual decimal forms of the other characters that have a byte: 1 to 127, and the code
    // points of the bytes 128 to 159 (8217 for the byte of U+2019).
    auto addDecimal = [&list](std::uint32_t value, std::uint16_t byte) {
        std::uint64_t key = '&' | std::uint64_t{'#'} << 8;
        std::size_t at = 2;
        for (std::uint32_t power = 1000000; power > 0; power /= 10)
            if (value >= power || power == 1) key |= std::uint64_t{'0' + value / power % 10} << (8 * at++);
        key |= std::uint64_t{';'} << (8 * at);
        if (!list.Holds(key)) list.forms[list.count++] = {key, byte};
    };
    for (std::uint32_t value = 1; value < 128; ++value) addDecimal(value, static_cast<std::uint16_t>(value));
    for (std::size_t k = 0; k < 32; ++k)
        if (kHighCodePoints[k] >= 0x100) addDecimal(kHighCodePoints[k], static_cast<std::uint16_t>(0x80 + k));
    return list;
}

// The table for one multiplier; multiplier 0 when two forms of a bucket share a base or a
// bucket finds no displacement.
constexpr ShortForms MakeShortForms(const ShortFormList& list, std::uint64_t multiplier) {
    ShortForms table;
    // The forms by bucket.
    std::array<std::size_t, kBuckets + 1> starts{};
    for (std::size_t k = 0; k < list.count; ++k) ++starts[BucketOf(list.forms[k].key * multiplier) + 1];
    for (std::size_t b = 0; b < kBuckets; ++b) starts[b + 1] += starts[b];
    std::array<std::size_t, kMostShortForms> byBucket{};
    std::array<std::size_t, kBuckets> filled{};
    for (std::size_t k = 0; k < list.count; ++k) {
        const std::size_t b = BucketOf(list.forms[k].key * multiplier);
        byBucket[starts[b] + filled[b]++] = k;
    }
    // The largest buckets first.
    std::size_t largest = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) largest = std::max(largest, starts[b + 1] - starts[b]);
    for (std::size_t size = largest; size > 0; --size) {
        for (std::size_t b = 0; b < kBuckets; ++b) {
            if (starts[b + 1] - starts[b] != size) continue;
            bool placed = false;
            for (std::size_t d = 0; d < kSlots && !placed; ++d) {
                placed = true;
                for (std::size_t j = starts[b]; j < starts[b + 1] && placed; ++j) {
                    const std::size_t slot = BaseOf(list.forms[byBucket[j]].key * multiplier) ^ d;
                    placed = table.slots[slot].key == 0;
                    for (std::size_t e = starts[b]; e < j && placed; ++e)
                        placed = (BaseOf(list.forms[byBucket[e]].key * multiplier) ^ d) != slot;
                }
                if (!placed) continue;
                table.displacement[b] = static_cast<std::uint16_t>(d);
                for (std::size_t j = starts[b]; j < starts[b + 1]; ++j) {
                    const ShortForm& form = list.forms[byBucket[j]];
                    table.slots[BaseOf(form.key * multiplier) ^ d] = {form.key, form.bytes};
                }
            }
            if (!placed) return ShortForms{};
        }
    }
    table.multiplier = multiplier;
    return table;
}

constexpr ShortForms kShortForms = [] {
    constexpr ShortFormList list = MakeShortFormList();
    static_assert(list.count <= kSlots / 2, "the short forms fill at most half the slots");
    for (std::uint64_t multiplier = 0x9E3779B97F4A7C15ull;; multiplier += 0x5851F42D4C957F2Eull) {
        const ShortForms table = MakeShortForms(list, multiplier);
        if (table.multiplier) return table;
    }
}();
constexpr std::uint64_t kShortMultiplier = kShortForms.multiplier;

// The slot where the short form of word would be; it holds it when its key is word.
inline const ShortSlot& ShortSlotOf(std::uint64_t word) {
    const std::uint64_t product = word * kShortMultiplier;
    return kShortForms.slots[BaseOf(product) ^ kShortForms.displacement[BucketOf(product)]];
}

// The word of the short form whose ";" is its length-th unit, from the eight bytes at the "&".
// 2 <= length <= 8.
constexpr std::uint64_t FormWord(std::uint64_t eightBytes, unsigned length) {
    return eightBytes & (~std::uint64_t{0} >> (64 - 8 * length));
}

constexpr int DigitValue(std::uint32_t c, bool hex) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') return static_cast<int>((c | 0x20) - 'a' + 10);
    return -1;
}

// A numeric reference at p[0] == "&", p[1] == "#": at most eight digits, of a scalar value
// other than 0 and the surrogates; 128 to 159 stand for the Windows-1252 bytes.
template <class U>
Match MatchNumeric(const U* p, std::size_t available) {
    std::size_t k = 2;
    const bool hex = k < available && (p[k] == U('x') || p[k] == U('X'));
    k += hex;
    const std::size_t first = k;
    std::uint64_t value = 0;
    for (int digit; k < available && k - first <= 8 && (digit = DigitValue(Code(p[k]), hex)) >= 0; ++k)
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    const std::size_t digits = k - first;
    if (digits == 0 || digits > 8 || k == available || p[k] != U(';')) return {0, {0, 0}};
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return {0, {0, 0}};
    const auto codePoint = static_cast<char32_t>(value);
    return {k + 1, {codePoint >= 0x80 && codePoint <= 0x9F ? codePoint : UnitOfCodePoint(codePoint), 0}};
}

// A named reference of the HTML list at p[0] == "&", its name read no further than the
// longest name.
template <class U>
Match MatchName(const U* p, std::size_t available) {
    char name[kLongestName];
    std::size_t k = 1;
    while (k < available && k <= kLongestName && IsNameCharacter(Code(p[k]))) {
        name[k - 1] = static_cast<char>(Code(p[k]));
        ++k;
    }
    if (k == 1 || k == available || p[k] != U(';')) return {0, {0, 0}};
    const int found = FindName(std::string_view(name, k - 1));
    if (found < 0) return {0, {0, 0}};
    const char32_t* codePoints = kNameCodePoints[found];
    return {k + 1, {UnitOfCodePoint(codePoints[0]), codePoints[1] ? UnitOfCodePoint(codePoints[1]) : 0}};
}

// The reference at p[0] == "&", among the available units: a short form, a numeric reference
// or a longer name, in that order, the table's forms first.
template <class U>
Match MatchReference(const U* p, std::size_t available) {
    std::uint64_t word = '&';
    const std::size_t reach = std::min<std::size_t>(available, 8);
    for (std::size_t k = 1; k < reach; ++k) {
        const std::uint32_t c = Code(p[k]);
        if (c >= 0x80) break;  // every form is ASCII
        word |= std::uint64_t{c} << (8 * k);
        if (c != ';') continue;
        const ShortSlot& slot = ShortSlotOf(word);
        if (slot.key == word) return {k + 1, {static_cast<char32_t>(slot.bytes & 0xFFu), static_cast<char32_t>(slot.bytes >> 8u)}};
        break;
    }
    if (available >= 2 && p[1] == U('#')) return MatchNumeric(p, available);
    return MatchName(p, available);
}

// Writes what a match gives among Windows-1252 bytes: false, writing nothing, when it gives a
// character that Windows-1252 lacks and there is no sink for it; otherwise such a character
// goes to foreign, its place holding the stand-in.
inline bool PutMatch(const Match& match, char* out, std::size_t& o, ForeignSink* foreign) {
    if (match.units[0] < kForeignBase && match.units[1] < kForeignBase) {
        out[o++] = static_cast<char>(match.units[0]);
        if (match.units[1]) out[o++] = static_cast<char>(match.units[1]);
        return true;
    }
    if (!foreign) return false;
    for (const char32_t unit : match.units) {
        if (unit == 0) break;
        if (unit >= kForeignBase) {
            foreign->Put(o, unit - kForeignBase);
            out[o++] = kStandIn;
        } else {
            out[o++] = static_cast<char>(unit);
        }
    }
    return true;
}

#if defined(__SSE2__)
// The positions of the bytes equal to byte among the 64 bytes at p, as bits.
inline std::uint64_t Mark64(const char* p, char byte) {
    const __m128i pattern = _mm_set1_epi8(byte);
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, pattern)))} << (16 * k);
    }
    return bits;
}

// Copies the 64 bytes at from to to, all read before any is written.
inline void Copy64(const char* from, char* to) {
    __m128i blocks[4];
    for (int k = 0; k < 4; ++k) blocks[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * k));
    for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * k), blocks[k]);
}

// The Windows-1252 bytes from i on, in windows of 64 bytes from the reading position while
// two windows' length stays inside in (the text after a reference is read as 64 bytes).
// Requires out to be a separate buffer, or in itself at least 64 units behind the reading
// (o + 64 <= i): every store then lands on bytes already read.
//
// The "&" and ";" of a window are found at once, as bits. A short form whose "&" stands in the
// window's first 57 bytes is seen whole there and found by one probe; an "&" further on starts
// the next window. The text after each reference (and at the window's start) is stored at once
// as the 64 bytes that follow, whatever its length: what lies past its end is stored over
// later. Returns true when it stopped at a reference whose character has no Windows-1252 byte
// (only without foreign), i at its "&".
bool DecodeWindowsSse2(const char* p, std::size_t n, std::size_t& i, char* out, std::size_t& o, ForeignSink* foreign) {
    constexpr std::uint64_t kSeenWhole = (std::uint64_t{1} << 57) - 1;
    while (i + 128 <= n) {
        const std::size_t base = i;
        std::uint64_t ampersands = Mark64(p + base, '&');
        const std::uint64_t semicolons = ampersands & kSeenWhole ? Mark64(p + base, ';') : 0;
        Copy64(p + i, out + o);
        while (ampersands & kSeenWhole) {
            const auto at = static_cast<std::size_t>(std::countr_zero(ampersands));
            o += base + at - i;
            i = base + at;
            const std::uint64_t near = (semicolons >> at) & 0xFE;
            if (near != 0) {
                const auto length = static_cast<unsigned>(std::countr_zero(near) + 1);
                std::uint64_t eightBytes;
                std::memcpy(&eightBytes, p + i, 8);
                const std::uint64_t word = FormWord(eightBytes, length);
                const ShortSlot& slot = ShortSlotOf(word);
                if (slot.key == word) {
                    // A form holds no other "&". Its second byte is stored over when unused.
                    std::memcpy(out + o, &slot.bytes, 2);
                    o += 1 + (slot.bytes > 0xFF);
                    i += length;
                    ampersands &= ampersands - 1;
                    Copy64(p + i, out + o);
                    continue;
                }
            }
            // Not a short form: a numeric reference or a longer name.
            const Match match = p[i + 1] == '#' ? MatchNumeric(p + i, n - i) : MatchName(p + i, n - i);
            if (match.length == 0) {
                out[o++] = '&';
                ++i;
                ampersands &= ampersands - 1;
            } else {
                if (!PutMatch(match, out, o, foreign)) return true;
                i += match.length;
                if (i - base >= 64) {
                    ampersands = 0;
                    break;
                }
                ampersands &= ~std::uint64_t{0} << (i - base);
            }
            Copy64(p + i, out + o);
        }
        // On to the window's end, or to an "&" in its last bytes. A branch rather than a
        // computed position, so that the next window's reading need not wait for this one's
        // bits: a text without references is read at the speed of a copy.
        std::size_t to;
        if (ampersands == 0)
            to = std::max(i, base + 64);
        else
            to = base + static_cast<std::size_t>(std::countr_zero(ampersands));
        o += to - i;
        i = to;
    }
    return false;
}
#endif

// The units from i on, one reference at a time, while o + gap > i (in-place, less than gap
// units behind the reading). Returns true when it stopped at a reference whose character has
// no Windows-1252 byte (only on those, and only without foreign), i at its "&".
template <class U>
bool DecodeUnitWise(const U* p, std::size_t n, std::size_t& i, U* out, std::size_t& o, Level level,
                    ForeignSink* foreign, std::size_t gap = SIZE_MAX) {
    while (i < n && i - o < gap) {
        CopyUntil(p, n, i, out, o, U('&'), level);
        if (i == n) break;
        const Match match = MatchReference(p + i, n - i);
        if (match.length == 0) {
            out[o++] = U('&');
            ++i;
            continue;
        }
        if constexpr (sizeof(U) == 1) {
            if (!PutMatch(match, out, o, foreign)) return true;
        } else {
            out[o++] = static_cast<U>(match.units[0]);
            if (match.units[1]) out[o++] = static_cast<U>(match.units[1]);
        }
        i += match.length;
    }
    return false;
}

}  // namespace

template <class U>
Decoded DecodeHtmlEntities(std::basic_string_view<U> in, U* out, ForeignSink* foreign) {
    const U* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
#if defined(__SSE2__)
    if constexpr (sizeof(U) == 1 && std::endian::native == std::endian::little) {
        if (level >= Level::Sse2) {
            // In place, the windows wait until the writing is 64 units behind the reading.
            if (out == p && DecodeUnitWise(p, n, i, out, o, level, foreign, 64)) return {i, o};
            if (DecodeWindowsSse2(p, n, i, out, o, foreign)) return {i, o};
        }
    }
#endif
    if (DecodeUnitWise(p, n, i, out, o, level, foreign)) return {i, o};
    return {n, o};
}

template Decoded DecodeHtmlEntities<char>(std::string_view, char*, ForeignSink*);
template Decoded DecodeHtmlEntities<char32_t>(std::u32string_view, char32_t*, ForeignSink*);

}  // namespace tes
