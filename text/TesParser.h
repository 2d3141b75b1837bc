// The entity scanner, the table-only replacement over it, and the one-pass decoder of HTML
// character references.
//
// TMyParser cuts a byte stream into tokens: a character reference, named ("&", ASCII letters and
// digits, ";") or numeric ("&#", digits, ";"), is one token; every other byte above 32 is a token
// of its own; bytes 1 to 32 are blanks between tokens. For each token it gives the kind, the text
// and the exact byte offset in the stream.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Transforms.h"

namespace tes {

inline constexpr std::size_t ScanBufferSize = 32000;

// Token kinds. Any other kind is the value of the byte that the token is, or that stopped an
// unterminated reference.
inline constexpr int TokenEnd = 0;
inline constexpr int TokenNamedRef = 6;
inline constexpr int TokenNumericRef = 7;

// The scanner's failure: a full buffer holds no line end to cut it at.
class EParserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A forward-readable byte source that can move back from where it stands.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads up to count bytes into buffer; returns how many, 0 at the end.
    virtual std::size_t Read(char* buffer, std::size_t count) = 0;
    // Moves the position by delta bytes (never past either end).
    virtual void Seek(std::int64_t delta) = 0;
};

// A stream over bytes in memory.
class MemoryStream : public ByteStream {
public:
    explicit MemoryStream(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Read(char* buffer, std::size_t count) override;
    void Seek(std::int64_t delta) override;
    std::size_t Position() const { return position_; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

class TMyParser {
public:
    // Reads the first token. bufferSize is the scanner's buffer; a stream that fits in it with
    // a byte to spare is scanned in one piece, whatever its line lengths.
    explicit TMyParser(ByteStream& input, std::size_t bufferSize = ScanBufferSize);
    // Leaves the stream on the first byte of the current token.
    virtual ~TMyParser();
    TMyParser(const TMyParser&) = delete;
    TMyParser& operator=(const TMyParser&) = delete;

    // Makes the next token current and returns its kind.
    int Advance();
    int TokenKind() const { return tokenKind_; }
    // The bytes of the current token; a closed reference with its "&" and ";".
    std::string TokenText() const;
    // The stream offset of the current token's first byte.
    std::int64_t TokenPosition() const { return inputOffset_ + static_cast<std::int64_t>(tokenStart_); }
    // 1 plus the line feeds skipped so far.
    int LineNumber() const { return lineNumber_; }

private:
    void SkipSpace();
    void FillBuffer();
    [[noreturn]] void Fail(const char* message) const;

    ByteStream& input_;
    std::int64_t inputOffset_ = 0;  // stream offset of the buffer's first byte
    std::unique_ptr<unsigned char[]> scanBuffer_;
    // Positions in scanBuffer_: 0 <= tokenStart_ <= scanPos_ <= textEnd_ <= dataEnd_ <= bufferLimit_,
    // and textEnd_ < bufferLimit_, where the byte is overwritten by a NUL that stops every scan.
    std::size_t dataEnd_ = 0;
    std::size_t bufferLimit_;
    std::size_t scanPos_ = 0;
    std::size_t textEnd_ = 0;
    std::size_t tokenStart_ = 0;
    int lineNumber_ = 1;
    unsigned char savedByte_ = 0;  // the true value of the byte under the NUL at textEnd_
    int tokenKind_ = TokenEnd;
};

// The decoder stands under this class; it needs no instance.
class TTesParser : public TMyParser {
public:
    using TMyParser::TMyParser;

    // What ReplaceEntities edits: a text with a selection.
    class Target {
    public:
        virtual ~Target() = default;
        virtual void SetSelStart(std::int64_t start) = 0;  // the selection becomes empty there
        virtual void SetSelLength(std::int64_t length) = 0;
        virtual void ReplaceSelection(std::string_view bytes) = 0;
    };

    // Replaces each reference of EntityTable found in the stream by its character, in the
    // target, which holds the same text: the table's references only (DecodeHtmlEntities below
    // decodes HTML's). A failure of the scan ends it, keeping what was replaced; it is dropped.
    static void ReplaceEntities(ByteStream& stream, Target& target);
};

// One row of EntityTable: the byte 128 + row and its references.
struct TMyType {
    unsigned char Character;  // what the references stand for (32 in the row of 160)
    const char* DecimalForm;  // "&#" three digits ";"
    const char* NamedForm;    // the named reference, or "(null)" (139 and 155: &lsaquo; and &rsaquo;)
};
extern const std::array<TMyType, 128> EntityTable;

// The character of a whole reference token (numeric or named), or -1 when EntityTable has none.
int LookUpReference(std::string_view token);

// Decodes the HTML character references of a text, in one pass; what a reference gives is
// never read again. A reference that EntityTable holds gives the table's character. Otherwise
// "&#N;" (decimal) or "&#xH;" / "&#XH;" (hexadecimal, either case), at most eight digits, gives
// the character of the scalar value N or H (0 and the surrogates excluded), where 128 to 159
// stand for the Windows-1252 bytes of those values; and "&name;" gives the one or two
// characters of an HTML named character reference (text/HtmlNames.inc; case counts, the ";" is
// required). Anything else stays as it is. Characters are written as units (Units.h). On
// Windows-1252 bytes it stops short, right before the first reference that gives a character
// that Windows-1252 lacks, for the caller to go on with wide units; on wide units it reads
// everything; so it does on Windows-1252 bytes with foreign given, writing foreign characters
// as stand-ins (Transforms.h). Never longer than what it read; in-place. Each "&" is looked at no
// further than the longest reference, so the time is linear in the text's length.
template <class U>
Decoded DecodeHtmlEntities(std::basic_string_view<U> in, U* out, ForeignSink* foreign = nullptr);
extern template Decoded DecodeHtmlEntities<char>(std::string_view, char*, ForeignSink*);
extern template Decoded DecodeHtmlEntities<char32_t>(std::u32string_view, char32_t*, ForeignSink*);

}  // namespace tes
