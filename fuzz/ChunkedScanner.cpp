#include "ChunkedScanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "HtmlEntities.h"

namespace reference {

// ---- the stream

std::size_t MemoryStream::Read(char* buffer, std::size_t count) {
    const std::size_t n = std::min(count, bytes_.size() - position_);
    if (n) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::Seek(std::int64_t delta) {
    const std::int64_t to = static_cast<std::int64_t>(position_) + delta;
    position_ = static_cast<std::size_t>(std::clamp<std::int64_t>(to, 0, static_cast<std::int64_t>(bytes_.size())));
}

// ---- the scanner

namespace {

bool IsDigit(std::uint32_t c) { return c >= '0' && c <= '9'; }
bool IsNameCharacter(std::uint32_t c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

ChunkedScanner::ChunkedScanner(ByteStream& input, std::size_t bufferSize)
    : input_(input), scanBuffer_(new unsigned char[std::max<std::size_t>(bufferSize, 2)]),
      bufferLimit_(std::max<std::size_t>(bufferSize, 2)) {
    scanBuffer_[0] = 0;  // the first scan finds it and fills the buffer
    Advance();
}

ChunkedScanner::~ChunkedScanner() {
    try {
        input_.Seek(static_cast<std::int64_t>(tokenStart_) - static_cast<std::int64_t>(dataEnd_));
    } catch (...) {
    }
}

void ChunkedScanner::SkipSpace() {
    while (true) {
        const unsigned char c = scanBuffer_[scanPos_];
        if (c == 0) {
            FillBuffer();
            if (scanBuffer_[scanPos_] == 0) return;
        } else if (c == '\n') {
            ++lineNumber_;
            ++scanPos_;
        } else if (c <= ' ') {
            ++scanPos_;
        } else {
            return;
        }
    }
}

int ChunkedScanner::Advance() {
    SkipSpace();
    tokenStart_ = scanPos_;
    const unsigned char* b = scanBuffer_.get();
    std::size_t p = scanPos_;
    int kind;
    if (b[p] == '&') {
        ++p;
        const bool numeric = b[p] == '#';
        if (numeric) {
            ++p;
            while (IsDigit(b[p])) ++p;
        } else {
            while (IsNameCharacter(b[p])) ++p;
        }
        if (b[p] == ';') {
            ++p;
            kind = numeric ? kNumericReferenceToken : kNamedReferenceToken;
        } else {
            kind = b[p];  // unterminated: the byte that stopped it is scanned again
        }
    } else if (b[p] != 0) {
        kind = b[p++];
    } else {
        kind = kEndToken;
    }
    scanPos_ = p;
    tokenKind_ = kind;
    return kind;
}

std::string ChunkedScanner::TokenText() const {
    return std::string(reinterpret_cast<const char*>(scanBuffer_.get()) + tokenStart_, scanPos_ - tokenStart_);
}

void ChunkedScanner::FillBuffer() {
    unsigned char* b = scanBuffer_.get();
    // Give up the bytes before scanPos_ and keep the unscanned tail.
    inputOffset_ += static_cast<std::int64_t>(scanPos_);
    b[textEnd_] = savedByte_;
    std::memmove(b, b + scanPos_, dataEnd_ - scanPos_);
    dataEnd_ -= scanPos_;
    dataEnd_ += input_.Read(reinterpret_cast<char*>(b) + dataEnd_, bufferLimit_ - dataEnd_);
    scanPos_ = 0;
    tokenStart_ = 0;
    textEnd_ = dataEnd_;
    if (dataEnd_ == bufferLimit_) {
        // A full buffer is scanned up to its last line end; the rest waits for the next fill.
        std::size_t k = bufferLimit_ - 2;
        while (k >= 1 && b[k] != '\n') --k;
        if (k == 0) Fail("Ligne trop longue");
        textEnd_ = k + 1;
    }
    savedByte_ = textEnd_ < dataEnd_ ? b[textEnd_] : 0;
    b[textEnd_] = 0;
}

void ChunkedScanner::Fail(const char* message) const {
    throw ScanError(std::string(message) + " \xC3\xA0 la ligne " + std::to_string(lineNumber_));
}

// ---- the look-up in the entity table

namespace {

// Every reference of the table, its decimal and its named form, as a hash table keyed by its
// bytes read as a little-endian word (the forms are at most eight bytes long). The forms are all
// different, and a decimal form ("&#") never equals a name, so a look-up finds the row that a
// search of the lists in row order would find.
struct ReferenceSlot {
    std::uint64_t key;  // 0: empty
    unsigned char character;
};
constexpr std::size_t kReferenceSlots = 512;

constexpr std::uint64_t ReferenceKey(std::string_view form) {
    std::uint64_t key = 0;
    for (std::size_t k = 0; k < form.size(); ++k) key |= std::uint64_t{static_cast<unsigned char>(form[k])} << (8 * k);
    return key;
}
constexpr std::size_t ReferenceSlotOf(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 55);
}

// Built at start-up from tes::kEntityTable, which is constant-initialized.
const std::array<ReferenceSlot, kReferenceSlots> kReferenceHash = [] {
    std::array<ReferenceSlot, kReferenceSlots> slots{};
    auto insert = [&slots](std::string_view form, unsigned char character) {
        const std::uint64_t key = ReferenceKey(form);
        std::size_t slot = ReferenceSlotOf(key);
        while (slots[slot].key != 0) slot = (slot + 1) % kReferenceSlots;
        slots[slot] = {key, character};
    };
    for (const tes::EntityRow& row : tes::kEntityTable) {
        insert(row.decimalForm, row.character);
        if (row.namedForm[0] == '&') insert(row.namedForm, row.character);
    }
    return slots;
}();

// The character of the reference whose key is key, or -1.
int LookUpKey(std::uint64_t key) {
    for (std::size_t slot = ReferenceSlotOf(key); kReferenceHash[slot].key != 0; slot = (slot + 1) % kReferenceSlots)
        if (kReferenceHash[slot].key == key) return kReferenceHash[slot].character;
    return -1;
}

}  // namespace

int LookUpReference(std::string_view token) {
    // Every form is three to eight bytes long and holds no NUL, so its key is never 0.
    return token.size() >= 3 && token.size() <= 8 ? LookUpKey(ReferenceKey(token)) : -1;
}

// ---- the table-only replacement

void ReplaceEntities(ByteStream& stream, SelectionTarget& target) {
    try {
        std::int64_t shift = 0;  // bytes removed from the target so far
        ChunkedScanner scanner(stream);
        while (scanner.TokenKind() != kEndToken) {
            int character = -1;
            if (scanner.TokenKind() == kNumericReferenceToken || scanner.TokenKind() == kNamedReferenceToken)
                character = LookUpReference(scanner.TokenText());
            if (character >= 0) {
                const std::int64_t length = static_cast<std::int64_t>(scanner.TokenText().size());
                target.SetSelectionStart(scanner.TokenPosition() - shift);
                target.SetSelectionLength(length);
                target.ReplaceSelection(std::string(1, static_cast<char>(character)));
                shift += length - 1;
                target.SetSelectionLength(0);
            }
            scanner.Advance();
        }
    } catch (...) {
        // A failed scan ends the decoding; what was replaced stays replaced.
    }
    target.SetSelectionLength(0);
}

}  // namespace reference
