// Text: the clipboard text as the operations see it.
//
// A text is Windows-1252 bytes while each of its characters has a byte there, and wide units
// (Units.h) as soon as one has not. Either way every character comes back out unchanged: the
// five bytes that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// U+0081, U+008D, U+008F, U+0090 and U+009D, and a lone UTF-16 surrogate is kept as a character
// of its own. A text holds no NUL: the clipboard's text ends at the first one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Units.h"

namespace tes {

// The Unicode code point of a Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when Windows-1252 has none.
int UnicodeToCp1252(char32_t codePoint);

class Text {
public:
    Text() = default;
    Text(const Text& other);
    Text& operator=(const Text& other);
    Text(Text&&) noexcept = default;
    Text& operator=(Text&&) noexcept = default;

    static Text FromCp1252(std::string_view bytes);
    static Text FromUnits(Units<char> bytes);
    static Text FromUnits(Units<char32_t> units);  // narrowed when every unit is a byte
    static Text FromUtf16(std::u16string_view utf16);

    // Where a UTF-8 input is not valid: the byte offset of the first bad sequence.
    struct Utf8Error {
        std::size_t offset;
    };
    // Decodes UTF-8; on failure returns nothing and sets error.
    static std::optional<Text> FromUtf8(std::string_view utf8, Utf8Error* error = nullptr);

    // The same, taking over the buffer of the UTF-8 bytes: a text that Windows-1252 can hold
    // is decoded in place, so it takes no memory beyond its input. On failure the buffer is
    // not taken, and holds its bytes as they were.
    static std::optional<Text> FromUtf8(Units<char>&& utf8, Utf8Error* error = nullptr);

    std::u16string ToUtf16() const;
    // The length of its UTF-16 form, and that form written at out (which has room for it);
    // gives the end of what was written.
    std::size_t Utf16Length() const;
    char16_t* CopyUtf16(char16_t* out) const;
    std::string ToUtf8() const;

    bool IsWide() const { return wide_; }
    std::size_t Length() const { return wide_ ? wideUnits_.size() : bytes_.size(); }
    bool Empty() const { return Length() == 0; }
    std::string_view Bytes() const { return bytes_.View(); }         // when !IsWide()
    std::u32string_view Wide() const { return wideUnits_.View(); }  // when IsWide()

    // The text as wide units, whatever it holds.
    Units<char32_t> WidenedUnits() const;
    // The same, taking the units of a wide text over instead of copying them.
    Units<char32_t> TakeWideUnits() &&;
    // The bytes of a text that is not wide, taken over.
    Units<char> TakeBytes() && { return std::move(bytes_); }

    // Calls f with the text's units as a string_view of char or of char32_t.
    template <class F>
    decltype(auto) Visit(F&& f) const {
        return wide_ ? f(Wide()) : f(Bytes());
    }

    // Calls f with the text's own Units<char> or Units<char32_t> to change them. f must keep
    // every foreign unit, as all the transformations do.
    template <class F>
    decltype(auto) Mutate(F&& f) {
        return wide_ ? f(wideUnits_) : f(bytes_);
    }

    friend bool operator==(const Text& a, const Text& b);

private:
    bool wide_ = false;
    Units<char> bytes_;
    Units<char32_t> wideUnits_;
};

// Decodes the UTF-8 sequence at s[i] into cp; returns its length, or 0 when it is not valid
// (overlong forms, surrogates and values past U+10FFFF included). Past the end reads as NUL.
std::size_t DecodeUtf8Sequence(std::string_view s, std::size_t i, char32_t& cp);

// Whether the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view s);

// Decodes UTF-8 into Windows-1252 bytes from s[i] on, writing them from out[o] on (out may be
// s.data() with o <= i: no byte is longer than its sequence), up to the end, a bad sequence or a
// character that Windows-1252 lacks; i and o move past what it decoded. Returns the length of
// the sequence at i, its code point in cp, when it stopped at such a character; 0 otherwise,
// at the end or (i short of it) at a bad sequence.
std::size_t DecodeUtf8ToCp1252(std::string_view s, std::size_t& i, char* out, std::size_t& o, char32_t& cp);

// The unit of a code point: its Windows-1252 byte, or a foreign unit.
char32_t UnitOfCodePoint(char32_t codePoint);

// Appends the UTF-8 form of the units to out.
void AppendUtf8(std::string_view bytes, std::string& out);
// Writes the UTF-8 form of Windows-1252 bytes to out, which has room for Utf8Room(bytes.size())
// bytes; returns how many it wrote.
std::size_t WriteUtf8(std::string_view bytes, char* out);
constexpr std::size_t Utf8Room(std::size_t length) { return 3 * length + 8; }
void AppendUtf8(std::u32string_view units, std::string& out);

// Appends a code point's UTF-8 bytes.
void AppendCodePoint(char32_t codePoint, std::string& out);

}  // namespace tes
