#include "Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "Blocks.h"

namespace tes {

namespace {

// Code points of the bytes 0x80 to 0x9F; the unassigned five map to the C1 control of their
// own value, as Windows maps them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The signs of Windows-1252 that UTF-8 writes in three bytes E2 xx yy, by xx and yy.
constexpr SignBytes kSignBytes = [] {
    SignBytes signs{};
    for (std::size_t k = 0; k < kHighControls.size(); ++k) {
        const char32_t cp = kHighControls[k];
        if (cp >= 0x2000 && cp < 0x2140)
            signs[(cp >> 6) & 0x3F][cp & 0x3F] = static_cast<unsigned char>(0x80 + k);
    }
    return signs;
}();

bool IsByteUnit(char32_t u) { return u < kForeignBase; }

// The wide unit of a code point.
char32_t UnitOf(char32_t codePoint) {
    const int b = UnicodeToCp1252(codePoint);
    return b >= 0 ? static_cast<char32_t>(b) : kForeignBase + codePoint;
}

// The code point of a wide unit.
char32_t CodePointOf(char32_t unit) {
    return IsByteUnit(unit) ? Cp1252ToUnicode(static_cast<unsigned char>(unit)) : unit - kForeignBase;
}

}  // namespace

void AppendCodePoint(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::size_t DecodeUtf8Sequence(std::string_view s, std::size_t i, char32_t& cp) { return DecodeUtf8(s, i, cp); }

char32_t UnitOfCodePoint(char32_t codePoint) { return UnitOf(codePoint); }

bool IsValidUtf8(std::string_view s) {
    const Level level = ActiveLevel();
    for (std::size_t i = 0; i < s.size();) {
        i = Utf8ValidBlocks(s.data(), s.size(), i, level);
        if (i >= s.size()) break;
        char32_t cp;
        const std::size_t length = DecodeUtf8(s, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

char32_t Cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

int UnicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    switch (cp) {
    case 0x20AC: return 0x80;
    case 0x0081: return 0x81;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x008D: return 0x8D;
    case 0x017D: return 0x8E;
    case 0x008F: return 0x8F;
    case 0x0090: return 0x90;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x009D: return 0x9D;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return -1;
    }
}

Text::Text(const Text& other)
    : wide_(other.wide_), bytes_(other.bytes_.Clone()), wideUnits_(other.wideUnits_.Clone()) {}

Text& Text::operator=(const Text& other) {
    if (this != &other) *this = Text(other);
    return *this;
}

Text Text::FromCp1252(std::string_view bytes) { return FromUnits(Units<char>(bytes)); }

Text Text::FromUnits(Units<char> bytes) {
    Text t;
    t.bytes_ = std::move(bytes);
    return t;
}

Text Text::FromUnits(Units<char32_t> units) {
    Text t;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!IsByteUnit(units.data()[i])) {
            t.wide_ = true;
            t.wideUnits_ = std::move(units);
            return t;
        }
    }
    t.bytes_.Reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) t.bytes_.data()[i] = static_cast<char>(units.data()[i]);
    t.bytes_.SetSize(units.size());
    return t;
}

Text Text::FromUtf16(std::u16string_view s) {
    // Bytes straight away while every character is one of Windows-1252: no wide units for the
    // common text.
    {
        Units<char> bytes(s.size());
        std::size_t i = 0;
        for (; i < s.size(); ++i) {
            const char16_t u = s[i];
            if (u >= 0xD800 && u <= 0xDFFF) break;
            const char32_t unit = UnitOf(u);
            if (!IsByteUnit(unit)) break;
            bytes.data()[i] = static_cast<char>(unit);
        }
        if (i == s.size()) {
            bytes.SetSize(i);
            return FromUnits(std::move(bytes));
        }
    }
    Units<char32_t> units(s.size());
    char32_t* out = units.data();
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        *out++ = UnitOf(cp);  // a lone surrogate stays a character of its own
    }
    units.SetSize(static_cast<std::size_t>(out - units.data()));
    return FromUnits(std::move(units));
}

std::optional<Text> Text::FromUtf8(std::string_view s, Utf8Error* error) {
    Units<char32_t> units(s.size());
    char32_t* out = units.data();
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        const std::size_t len = DecodeUtf8(s, i, cp);
        if (len == 0) {
            if (error) error->offset = i;
            return std::nullopt;
        }
        *out++ = UnitOf(cp);
        i += len;
    }
    units.SetSize(static_cast<std::size_t>(out - units.data()));
    return FromUnits(std::move(units));
}

namespace {

// Writes back, from the end, the UTF-8 form of the Windows-1252 bytes out[0, written) that were
// decoded from in[0, read): every one came from a valid sequence, and a valid sequence is the
// only UTF-8 form of its character, so the bytes come back exactly as they were.
void RestoreUtf8(char* bytes, std::size_t written, std::size_t read) {
    std::size_t w = read;
    for (std::size_t k = written; k-- > 0;) {
        std::string form;
        AppendCodePoint(Cp1252ToUnicode(static_cast<unsigned char>(bytes[k])), form);
        w -= form.size();
        std::memcpy(bytes + w, form.data(), form.size());
    }
}

}  // namespace

std::size_t DecodeUtf8ToCp1252(std::string_view s, std::size_t& i, char* out, std::size_t& o, char32_t& cp) {
    const std::size_t n = s.size();
    const Level level = ActiveLevel();
    while (i < n) {
        i = Utf8Blocks(s.data(), n, i, out, o, kSignBytes, level);
        // The character that the blocks stopped at, or what they left at the end.
        for (const std::size_t stop = i + 1; i < n && i < stop;) {
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                out[o++] = s[i++];
                continue;
            }
            const std::size_t len = DecodeUtf8(s, i, cp);
            if (len == 0) return 0;
            const int b = UnicodeToCp1252(cp);
            if (b < 0) return len;
            out[o++] = static_cast<char>(b);
            i += len;
        }
    }
    return 0;
}

std::optional<Text> Text::FromUtf8(Units<char>&& utf8, Utf8Error* error) {
    const std::string_view s = utf8.View();
    const std::size_t n = s.size();
    char* out = utf8.data();
    std::size_t i = 0, o = 0;
    // On a bad sequence the bytes decoded so far are put back: the buffer is left as it came.
    auto fail = [&](std::size_t at) -> std::optional<Text> {
        RestoreUtf8(out, o, i);
        if (error) error->offset = at;
        return std::nullopt;
    };
    char32_t cp;
    const std::size_t foreign = DecodeUtf8ToCp1252(s, i, out, o, cp);
    if (i == n) {
        utf8.SetSize(o);
        return FromUnits(std::move(utf8));
    }
    if (foreign == 0) return fail(i);
    // A character without a byte: the rest is checked first, then the text widened.
    for (std::size_t k = i; k < n;) {
        const std::size_t l = DecodeUtf8(s, k, cp);
        if (l == 0) return fail(k);
        k += l;
    }
    Units<char32_t> units(o + (n - i));
    char32_t* w = units.data();
    for (std::size_t k = 0; k < o; ++k) *w++ = Code(out[k]);
    for (std::size_t k = i; k < n;) {
        k += DecodeUtf8(s, k, cp);
        *w++ = UnitOf(cp);
    }
    units.SetSize(static_cast<std::size_t>(w - units.data()));
    return FromUnits(std::move(units));
}

std::size_t Text::Utf16Length() const {
    if (!wide_) return bytes_.size();
    std::size_t n = 0;
    for (const char32_t u : Wide()) n += CodePointOf(u) >= 0x10000 ? 2 : 1;
    return n;
}

char16_t* Text::CopyUtf16(char16_t* out) const {
    Visit([&out](auto units) {
        for (auto u : units) {
            const char32_t cp = CodePointOf(Code(u));
            if (cp >= 0x10000) {
                *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                *out++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                *out++ = static_cast<char16_t>(cp);
            }
        }
    });
    return out;
}

std::u16string Text::ToUtf16() const {
    std::u16string out(Utf16Length(), u'\0');
    CopyUtf16(out.data());
    return out;
}

namespace {

// The UTF-8 form of each Windows-1252 byte: its length, then its bytes.
constexpr Utf8Forms kUtf8Forms = [] {
    Utf8Forms forms{};
    for (std::size_t b = 0; b < 256; ++b) {
        const char32_t cp = b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : static_cast<char32_t>(b);
        auto& f = forms[b];
        if (cp < 0x80) {
            f = {1, static_cast<char>(cp), 0, 0};
        } else if (cp < 0x800) {
            f = {2, static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0};
        } else {
            f = {3, static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (cp & 0x3F))};
        }
    }
    return forms;
}();

}  // namespace

std::size_t WriteUtf8(std::string_view bytes, char* out) {
    // Eight bytes a step where they allow it, one at a time from a table elsewhere.
    const std::size_t n = bytes.size();
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    while (i < n) {
        i = Utf8FromBytes(bytes.data(), n, i, out, o, kUtf8Forms, level);
        for (const std::size_t stop = std::min(n, i + 8); i < stop; ++i) {
            const auto& form = kUtf8Forms[static_cast<unsigned char>(bytes[i])];
            std::memcpy(out + o, form.data() + 1, 3);
            o += static_cast<std::size_t>(form[0]);
        }
    }
    return o;
}

void AppendUtf8(std::string_view bytes, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + Utf8Room(bytes.size()));
    out.resize(start + WriteUtf8(bytes, out.data() + start));
}

void AppendUtf8(std::u32string_view units, std::string& out) {
    for (char32_t u : units) {
        const char32_t cp = CodePointOf(u);
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            out += "\xEF\xBF\xBD";  // a lone surrogate has no UTF-8 form
        } else {
            AppendCodePoint(cp, out);
        }
    }
}

std::string Text::ToUtf8() const {
    std::string out;
    out.reserve(Length());
    Visit([&out](auto units) { AppendUtf8(units, out); });
    return out;
}

Units<char32_t> Text::WidenedUnits() const {
    if (wide_) return wideUnits_.Clone();
    Units<char32_t> units(bytes_.size());
    for (std::size_t i = 0; i < bytes_.size(); ++i) units.data()[i] = Code(bytes_.data()[i]);
    units.SetSize(bytes_.size());
    return units;
}

Units<char32_t> Text::TakeWideUnits() && {
    if (!wide_) return WidenedUnits();
    wide_ = false;
    return std::move(wideUnits_);
}

bool operator==(const Text& a, const Text& b) {
    if (a.wide_ != b.wide_) return false;  // a wide text always holds a foreign character
    return a.wide_ ? a.Wide() == b.Wide() : a.Bytes() == b.Bytes();
}

}  // namespace tes
