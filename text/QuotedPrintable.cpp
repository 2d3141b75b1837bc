// Quoted-printable decoding: codes, soft breaks, codes that spell UTF-8, and encoded words.
#include <array>
#include <cstring>
#include <string>

#include "Blocks.h"
#include "Lines.h"
#include "Text.h"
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

// The unit at k, or 0 (as the text's end reads) past the end.
template <class U>
std::uint32_t At(const U* p, std::size_t n, std::size_t k) {
    return k < n ? Code(p[k]) : 0;
}

// The run of the line that a look ahead stands in: the run it started with until a soft break
// whose next line keeps its own run; only then is a run copied.
class RunAhead {
public:
    explicit RunAhead(const LineRun& start) : current_(&start) {}
    const LineRun& Current() const { return *current_; }
    template <class U>
    void Replace(const U* p, std::size_t length) {
        replaced_.Take(p, length);
        current_ = &replaced_;
    }
    // Makes run the run reached, when it is another one.
    void Into(LineRun& run) {
        if (current_ == &replaced_) run = std::move(replaced_);
    }

private:
    const LineRun* current_;
    LineRun replaced_;
};

// The code at k or after the soft breaks there: its value, with k moved past it; 0 when there is
// none.
template <class U>
int NextCode(const U* p, std::size_t n, std::size_t& k, RunAhead& run) {
    std::size_t j = k;
    for (SoftBreak soft = FindSoftBreak(p, n, j, run.Current()); soft.end != j;
         soft = FindSoftBreak(p, n, j, run.Current())) {
        if (!soft.runTaken) run.Replace(p + soft.next, soft.nextRun);
        j = soft.end;
    }
    if (At(p, n, j) != '=') return 0;
    const int v = HexPairValue(At(p, n, j + 1), At(p, n, j + 2));
    if (v != 0) k = j + 3;
    return v;
}

// Reads the UTF-8 sequence whose lead is the code at i (of value lead, 128 or more) and whose
// other bytes are the codes that follow it, past soft breaks: the character in cp, the end of
// its last code in end, and in run the run of the line that end stands in. False when they form
// no well-formed sequence (shortest form, no surrogate, at most U+10FFFF).
template <class U>
bool SequenceFromCodes(const U* p, std::size_t n, std::size_t i, int lead, char32_t& cp, std::size_t& end,
                       RunAhead& run) {
    int more, low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, cp = static_cast<char32_t>(lead & 0x1F);
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, cp = static_cast<char32_t>(lead & 0x0F);
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, cp = static_cast<char32_t>(lead & 0x07);
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    std::size_t k = i + 3;
    for (; more > 0; --more, low = 0x80, high = 0xBF) {
        const int v = NextCode(p, n, k, run);
        if (v < low || v > high) return false;
        cp = (cp << 6) | static_cast<char32_t>(v & 0x3F);
    }
    end = k;
    return true;
}

// ---- encoded words: "=?" charset "?" Q or B "?" text "?="

enum class Charset { Unknown, Utf8, Windows1252, Latin9, Ascii };

constexpr std::size_t kLongestCharset = 64;

// A character of a charset's name: printable ASCII but the specials of encoded words.
bool IsTokenCharacter(std::uint32_t c) {
    return c > 32 && c < 127 && std::string_view("()<>@,;:\"/[]?.=").find(static_cast<char>(c)) == std::string_view::npos;
}

Charset CharsetNamed(std::string name) {
    if (const std::size_t star = name.find('*'); star != std::string::npos) name.resize(star);  // a language after it
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (name == "utf-8" || name == "utf8") return Charset::Utf8;
    // ISO-8859-1 is read as Windows-1252, its superset in practice, as mail programs do.
    if (name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "iso8859-1" ||
        name == "iso_8859-1" || name == "latin1")
        return Charset::Windows1252;
    if (name == "iso-8859-15" || name == "iso8859-15" || name == "iso_8859-15" || name == "latin-9" ||
        name == "latin9")
        return Charset::Latin9;
    if (name == "us-ascii" || name == "ascii") return Charset::Ascii;
    return Charset::Unknown;
}

struct EncodedWord {
    std::size_t end;  // past its "?="
    Charset charset;
    bool base64;
    std::size_t text, textEnd;  // its encoded text
};

// Whether an encoded word starts at i (where "=?" stands), and what it is.
template <class U>
bool MatchEncodedWord(const U* p, std::size_t n, std::size_t i, EncodedWord& word) {
    const std::size_t charset = i + 2;
    std::size_t k = charset;
    while (k < n && k - charset <= kLongestCharset && IsTokenCharacter(Code(p[k]))) ++k;
    if (k == charset || k - charset > kLongestCharset || At(p, n, k) != '?' || At(p, n, k + 2) != '?') return false;
    const std::uint32_t encoding = At(p, n, k + 1);
    if (encoding != 'Q' && encoding != 'q' && encoding != 'B' && encoding != 'b') return false;
    std::size_t j = k + 3;
    while (j < n && Code(p[j]) > 32 && Code(p[j]) < 127 && p[j] != U('?')) ++j;
    if (At(p, n, j) != '?' || At(p, n, j + 1) != '=') return false;
    std::string name;
    for (std::size_t c = charset; c < k; ++c) name += static_cast<char>(Code(p[c]));
    word = {j + 2, CharsetNamed(std::move(name)), encoding == 'B' || encoding == 'b', k + 3, j};
    return true;
}

int Base64Value(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The bytes of a word's encoded text; false when it is malformed.
template <class U>
bool WordBytes(const U* text, std::size_t length, bool base64, std::string& bytes) {
    bytes.clear();
    if (!base64) {
        for (std::size_t k = 0; k < length; ++k) {
            const std::uint32_t c = Code(text[k]);
            if (c == '_') {
                bytes += ' ';
            } else if (c != '=') {
                bytes += static_cast<char>(c);
            } else {
                if (k + 2 >= length) return false;
                const int high = HexDigit(Code(text[k + 1])), low = HexDigit(Code(text[k + 2]));
                if (high < 0 || low < 0) return false;
                bytes += static_cast<char>(high * 16 + low);
                k += 2;
            }
        }
        return true;
    }
    // Base64: groups of four, the last one padded with "=" or not.
    std::size_t data = length;
    while (data > 0 && Code(text[data - 1]) == '=' && length - data < 2) --data;
    if (data % 4 == 1 || (data != length && length % 4 != 0)) return false;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::size_t k = 0; k < data; ++k) {
        const int v = Base64Value(Code(text[k]));
        if (v < 0) return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return true;
}

// What a word gives: its units appended to units; false when its text is malformed, when its
// bytes are not valid in its charset or hold a NUL, or when its charset is not known.
template <class U>
bool DecodeWord(const U* p, const EncodedWord& word, std::string& bytes, std::u32string& units) {
    units.clear();
    if (word.charset == Charset::Unknown || !WordBytes(p + word.text, word.textEnd - word.text, word.base64, bytes))
        return false;
    for (std::size_t k = 0; k < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        if (b == 0) return false;
        switch (word.charset) {
        case Charset::Utf8: {
            char32_t cp;
            const std::size_t length = DecodeUtf8Sequence(bytes, k, cp);
            if (length == 0) return false;
            units += UnitOfCodePoint(cp);
            k += length;
            continue;
        }
        case Charset::Ascii:
            if (b >= 0x80) return false;
            units += b;
            break;
        case Charset::Latin9: {
            // The eight places where ISO-8859-15 differs from ISO-8859-1, as Windows-1252 bytes.
            static constexpr std::array<std::pair<unsigned char, unsigned char>, 8> kChanged{
                {{0xA4, 0x80}, {0xA6, 0x8A}, {0xA8, 0x9A}, {0xB4, 0x8E}, {0xB8, 0x9E}, {0xBC, 0x8C}, {0xBD, 0x9C},
                 {0xBE, 0x9F}}};
            unsigned char to = b;
            for (const auto& [from, into] : kChanged)
                if (b == from) to = into;
            units += to;
            break;
        }
        case Charset::Windows1252:
        case Charset::Unknown: units += b; break;
        }
        ++k;
    }
    return true;
}

// The end of the white space at k that may stand between two encoded words: spaces, tabs, and
// line ends that a space or a tab follows (a folded header line). A line that it reaches into
// starts with that space or tab, and has no quote run.
template <class U>
std::size_t FoldingSpaceEnd(const U* p, std::size_t n, std::size_t k, bool& newLine) {
    while (true) {
        const std::uint32_t c = At(p, n, k);
        if (c == ' ' || c == '\t') {
            ++k;
        } else if (c == '\r' && At(p, n, k + 1) == '\n' && (At(p, n, k + 2) == ' ' || At(p, n, k + 2) == '\t')) {
            k += 3;
            newLine = true;
        } else if (c == '\n' && (At(p, n, k + 1) == ' ' || At(p, n, k + 1) == '\t')) {
            k += 2;
            newLine = true;
        } else {
            return k;
        }
    }
}

}  // namespace

int HexPairValue(std::uint32_t first, std::uint32_t second) {
    const int high = HexDigit(first), low = HexDigit(second);
    return (high | low) < 0 ? 0 : high * 16 + low;
}

namespace {

// The soft breaks, and with decode the codes too, each becoming the byte of its value.
template <class U>
std::size_t SoftBreaksAndCodes(std::basic_string_view<U> in, U* out, bool decode) {
    const U* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    LineRun run;
    const std::size_t start = FirstRunStart(p, n);
    run.Take(p + start, QuoteRunLength(p, n, start));
    while (i < n) {
        // Block by block up to a soft break that may take the next line's run, which the
        // unit-wise step below decides; then the blocks go on.
        if constexpr (sizeof(U) == 1) i = QuotedPrintableBlocks(p, n, i, out, o, decode, run, level);
        CopyUntilEither(p, n, i, out, o, U('='), U('\n'), level);
        if (i == n) break;
        int v = 0;
        if (p[i] == U('\n')) {
            out[o++] = p[i++];
            run.Take(p + i, QuoteRunLength(p, n, i));
        } else if (const SoftBreak soft = SoftBreakAt(p, n, i, run); soft.end != i) {
            i = soft.end;
        } else if (decode && (v = HexPairValue(At(p, n, i + 1), At(p, n, i + 2))) != 0) {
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

}  // namespace

template <class U>
std::size_t RemoveSoftBreaks(std::basic_string_view<U> in, U* out) {
    return SoftBreaksAndCodes(in, out, false);
}

template <class U>
std::size_t DecodeQuotedPrintableBytes(std::basic_string_view<U> in, U* out) {
    return SoftBreaksAndCodes(in, out, true);
}

bool IsSevenBitWithoutEncodedWords(std::string_view in) {
    const char* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step: any byte with its high bit set, or any "=" before a "?".
    if (ActiveLevel() >= Level::Sse2) {
        for (; i + 17 <= n; i += 16) {
            const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const __m128i word =
                _mm_and_si128(_mm_cmpeq_epi8(b0, _mm_set1_epi8('=')), _mm_cmpeq_epi8(b1, _mm_set1_epi8('?')));
            if (_mm_movemask_epi8(_mm_or_si128(b0, word)) != 0) return false;
        }
    }
#endif
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80 || (p[i] == '=' && i + 1 < n && p[i + 1] == '?')) return false;
    return true;
}

template <class U>
bool IsUtf8Coded(std::basic_string_view<U> in) {
    const U* p = in.data();
    const std::size_t n = in.size();
    bool found = false;
    // The run of the line being read, up to date for the lines that start before known; the text
    // is read only, so a later line's run is taken from the line's start.
    LineRun run;
    const std::size_t start = FirstRunStart(p, n);
    run.Take(p + start, QuoteRunLength(p, n, start));
    std::size_t known = 0;
    auto catchUp = [&](std::size_t k) {
        std::size_t line = k;
        while (line > known && p[line - 1] != U('\n')) --line;
        if (line > known) run.Take(p + line, QuoteRunLength(p, n, line));
    };
    for (std::size_t i = FindUnit(in, U('='), 0); i < n; i = FindUnit(in, U('='), i)) {
        EncodedWord word;
        if (LineEndLength(p, n, i + 1) != 0) {
            catchUp(i);
            i = SoftBreakAt(p, n, i, run).end;
            known = i;
        } else if (At(p, n, i + 1) == '?' && MatchEncodedWord(p, n, i, word)) {
            i = word.end;  // its codes are its own
        } else if (const int v = HexPairValue(At(p, n, i + 1), At(p, n, i + 2)); v == 0) {
            ++i;
        } else if (v < 0x80) {
            i += 3;
        } else {
            catchUp(i);
            char32_t cp;
            RunAhead ahead(run);
            if (!SequenceFromCodes(p, n, i, v, cp, i, ahead)) return false;
            ahead.Into(run);
            known = i;
            found = true;
        }
    }
    return found;
}

template <class U>
Decoded DecodeQuotedPrintable(std::basic_string_view<U> in, U* out, bool utf8, QuotedLine& line, ForeignSink* foreign) {
    const U* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    std::string bytes;
    std::u32string units, next;
    LineRun& run = line.run;
    if (!line.started) {
        const std::size_t start = FirstRunStart(p, n);
        run.Take(p + start, QuoteRunLength(p, n, start));
        line.started = true;
    }
    // Writes a unit; on Windows-1252 bytes a foreign one as the stand-in, given to foreign.
    auto putUnit = [&](char32_t u) {
        if constexpr (sizeof(U) == 1) {
            if (u >= kForeignBase) {
                foreign->Put(o, u - kForeignBase);
                out[o++] = kStandIn;
                return;
            }
        }
        out[o++] = static_cast<U>(u);
    };
    // Writes a decoded word; false when a narrow text cannot hold it and there is no sink.
    auto put = [&](const std::u32string& word) {
        if constexpr (sizeof(U) == 1)
            if (!foreign)
                for (char32_t u : word)
                    if (u >= kForeignBase) return false;
        for (char32_t u : word) putUnit(u);
        return true;
    };
    while (i < n) {
        CopyUntilEither(p, n, i, out, o, U('='), U('\n'), level);
        if (i == n) break;
        EncodedWord word;
        if (p[i] == U('\n')) {
            out[o++] = p[i++];
            run.Take(p + i, QuoteRunLength(p, n, i));
        } else if (const SoftBreak soft = SoftBreakAt(p, n, i, run); soft.end != i) {
            i = soft.end;
        } else if (At(p, n, i + 1) == '?' && MatchEncodedWord(p, n, i, word)) {
            if (!DecodeWord(p, word, bytes, units)) {
                // A word of another charset, or a broken one, stays as it is.
                MoveUnits(out + o, p + i, word.end - i);
                o += word.end - i;
                i = word.end;
                continue;
            }
            if (!put(units)) return {i, o};
            i = word.end;
            // The white space before another word that decodes goes.
            bool newLine = false;
            const std::size_t after = FoldingSpaceEnd(p, n, i, newLine);
            EncodedWord following;
            if (after != i && At(p, n, after) == '=' && At(p, n, after + 1) == '?' &&
                MatchEncodedWord(p, n, after, following) && DecodeWord(p, following, bytes, next)) {
                i = after;
                if (newLine) run.Clear();
            }
        } else if (const int v = HexPairValue(At(p, n, i + 1), At(p, n, i + 2)); v == 0) {
            // Not a code: the "=" stays and the two units after it are read again as text.
            out[o++] = U('=');
            ++i;
        } else if (utf8 && v >= 0x80) {
            // A UTF-8 sequence, whose codes may reach into the lines after this one.
            RunAhead ahead(run);
            char32_t cp;
            if (!SequenceFromCodes(p, n, i, v, cp, word.end, ahead)) {
                out[o++] = ByteUnit<U>(static_cast<std::uint32_t>(v));
                i += 3;
                continue;
            }
            const char32_t unit = UnitOfCodePoint(cp);
            if constexpr (sizeof(U) == 1)
                if (unit >= kForeignBase && !foreign) return {i, o};  // the wide units go on from its lead
            putUnit(unit);
            i = word.end;
            ahead.Into(run);
        } else {
            out[o++] = ByteUnit<U>(static_cast<std::uint32_t>(v));
            i += 3;
        }
    }
    return {n, o};
}

template std::size_t RemoveSoftBreaks<char>(std::string_view, char*);
template std::size_t RemoveSoftBreaks<char32_t>(std::u32string_view, char32_t*);
template std::size_t DecodeQuotedPrintableBytes<char>(std::string_view, char*);
template std::size_t DecodeQuotedPrintableBytes<char32_t>(std::u32string_view, char32_t*);
template bool IsUtf8Coded<char>(std::string_view);
template bool IsUtf8Coded<char32_t>(std::u32string_view);
template Decoded DecodeQuotedPrintable<char>(std::string_view, char*, bool, QuotedLine&, ForeignSink*);
template Decoded DecodeQuotedPrintable<char32_t>(std::u32string_view, char32_t*, bool, QuotedLine&, ForeignSink*);

}  // namespace tes
