// The chunked entity scanner and the table-only replacement over it, kept beside the fuzzers for
// the tests and the fuzzers: the product decodes with the one-pass decoder (HtmlEntities.h).
//
// ChunkedScanner cuts a byte stream into tokens: a character reference, named ("&", ASCII
// letters and digits, ";") or numeric ("&#", digits, ";"), is one token; every other byte above
// 32 is a token of its own; bytes 1 to 32 are blanks between tokens. For each token it gives the
// kind, the text and the exact byte offset in the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace reference {

inline constexpr std::size_t kScanBufferSize = 32000;

// Token kinds. Any other kind is the value of the byte that the token is, or that stopped an
// unterminated reference.
inline constexpr int kEndToken = 0;
inline constexpr int kNamedReferenceToken = 6;
inline constexpr int kNumericReferenceToken = 7;

// The scanner's failure: a full buffer holds no line end to cut it at.
class ScanError : public std::runtime_error {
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

class ChunkedScanner {
public:
    // Reads the first token. bufferSize is the scanner's buffer; a stream that fits in it with
    // a byte to spare is scanned in one piece, whatever its line lengths.
    explicit ChunkedScanner(ByteStream& input, std::size_t bufferSize = kScanBufferSize);
    // Leaves the stream on the first byte of the current token.
    ~ChunkedScanner();
    ChunkedScanner(const ChunkedScanner&) = delete;
    ChunkedScanner& operator=(const ChunkedScanner&) = delete;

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
    int tokenKind_ = kEndToken;
};

// What ReplaceEntities edits: a text with a selection.
class SelectionTarget {
public:
    virtual ~SelectionTarget() = default;
    virtual void SetSelectionStart(std::int64_t start) = 0;  // the selection becomes empty there
    virtual void SetSelectionLength(std::int64_t length) = 0;
    virtual void ReplaceSelection(std::string_view bytes) = 0;
};

// Replaces each reference of tes::kEntityTable found in the stream by its character, in the
// target, which holds the same text: the table's references only (tes::DecodeHtmlEntities
// decodes HTML's). A failure of the scan ends it, keeping what was replaced; it is dropped.
void ReplaceEntities(ByteStream& stream, SelectionTarget& target);

// The table's character for a whole reference token (numeric or named), or -1 when it has none.
int LookUpReference(std::string_view token);

}  // namespace reference
