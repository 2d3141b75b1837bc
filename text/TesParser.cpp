#include "TesParser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "Units.h"

namespace tes {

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

TMyParser::TMyParser(ByteStream& input, std::size_t bufferSize)
    : input_(input), scanBuffer_(new unsigned char[std::max<std::size_t>(bufferSize, 2)]),
      bufferLimit_(std::max<std::size_t>(bufferSize, 2)) {
    scanBuffer_[0] = 0;  // the first scan finds it and fills the buffer
    Advance();
}

TMyParser::~TMyParser() {
    try {
        input_.Seek(static_cast<std::int64_t>(tokenStart_) - static_cast<std::int64_t>(dataEnd_));
    } catch (...) {
    }
}

void TMyParser::SkipSpace() {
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

int TMyParser::Advance() {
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
            kind = numeric ? TokenNumericRef : TokenNamedRef;
        } else {
            kind = b[p];  // unterminated: the byte that stopped it is scanned again
        }
    } else if (b[p] != 0) {
        kind = b[p++];
    } else {
        kind = TokenEnd;
    }
    scanPos_ = p;
    tokenKind_ = kind;
    return kind;
}

std::string TMyParser::TokenText() const {
    return std::string(reinterpret_cast<const char*>(scanBuffer_.get()) + tokenStart_, scanPos_ - tokenStart_);
}

void TMyParser::FillBuffer() {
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

void TMyParser::Fail(const char* message) const {
    throw EParserError(std::string(message) + " \xC3\xA0 la ligne " + std::to_string(lineNumber_));
}

// ---- the entity table

namespace {

constexpr const char* kNamedForms[128] = {
    "&euro;",   "(null)",   "(null)",  "(null)",   "(null)",  "(null)",   "(null)",   "(null)",    // 128
    "(null)",   "(null)",   "(null)",  "&lt;",     "&OElig;", "(null)",   "(null)",   "(null)",    // 136
    "(null)",   "(null)",   "(null)",  "(null)",   "(null)",  "(null)",   "(null)",   "(null)",    // 144
    "(null)",   "&trade;",  "(null)",  "&gt;",     "&oelig;", "(null)",   "(null)",   "&Yuml;",    // 152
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

constexpr std::array<TMyType, 128> MakeEntityTable() {
    std::array<TMyType, 128> table{};
    for (int r = 0; r < 128; ++r) table[static_cast<std::size_t>(r)] = {RowCharacter(r), kDecimalForms.text[r], kNamedForms[r]};
    return table;
}

constexpr std::size_t kNamedCount = [] {
    std::size_t count = 0;
    for (const char* name : kNamedForms) count += name[0] == '&';
    return count;
}();
static_assert(kNamedCount == 103);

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

constexpr std::array<ReferenceSlot, kReferenceSlots> kReferenceHash = [] {
    std::array<ReferenceSlot, kReferenceSlots> slots{};
    auto insert = [&slots](std::string_view form, unsigned char character) {
        const std::uint64_t key = ReferenceKey(form);
        std::size_t slot = ReferenceSlotOf(key);
        while (slots[slot].key != 0) slot = (slot + 1) % kReferenceSlots;
        slots[slot] = {key, character};
    };
    for (int r = 0; r < 128; ++r) {
        insert(kDecimalForms.text[r], RowCharacter(r));
        if (kNamedForms[r][0] == '&') insert(kNamedForms[r], RowCharacter(r));
    }
    return slots;
}();

// The character of the reference whose key is key, or -1.
int LookUpKey(std::uint64_t key) {
    for (std::size_t slot = ReferenceSlotOf(key); kReferenceHash[slot].key != 0; slot = (slot + 1) % kReferenceSlots)
        if (kReferenceHash[slot].key == key) return kReferenceHash[slot].character;
    return -1;
}

// The character of the table's reference that starts the eight bytes of word (the first in its
// lowest byte), setting length to its length; -1 when none does. A reference of the table ends
// at the first ";" after its "&" and holds no other "&".
int LookUpReferenceWord(std::uint64_t word, std::size_t& length) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t x = word ^ (kOnes * ';');
    const std::uint64_t semicolons = (x - kOnes) & ~x & kHighs & ~std::uint64_t{0xFF};
    if (semicolons == 0) return -1;
    length = static_cast<std::size_t>(std::countr_zero(semicolons) / 8 + 1);
    return LookUpKey(length == 8 ? word : word & ((std::uint64_t{1} << (8 * length)) - 1));
}

}  // namespace

const std::array<TMyType, 128> EntityTable = MakeEntityTable();

int LookUpReference(std::string_view token) {
    // Every form is three to eight bytes long and holds no NUL, so its key is never 0.
    return token.size() >= 3 && token.size() <= 8 ? LookUpKey(ReferenceKey(token)) : -1;
}

// ---- decoding

void TTesParser::ReplaceEntities(ByteStream& stream, Target& target) {
    try {
        std::int64_t shift = 0;  // bytes removed from the target so far
        TMyParser parser(stream);
        while (parser.TokenKind() != TokenEnd) {
            int character = -1;
            if (parser.TokenKind() == TokenNumericRef || parser.TokenKind() == TokenNamedRef)
                character = LookUpReference(parser.TokenText());
            if (character >= 0) {
                const std::int64_t length = static_cast<std::int64_t>(parser.TokenText().size());
                target.SetSelStart(parser.TokenPosition() - shift);
                target.SetSelLength(length);
                target.ReplaceSelection(std::string(1, static_cast<char>(character)));
                shift += length - 1;
                target.SetSelLength(0);
            }
            parser.Advance();
        }
    } catch (...) {
        // A failed scan ends the decoding; what was replaced stays replaced.
    }
    target.SetSelLength(0);
}

template <class U>
Decoded DecodeHtmlEntities(std::basic_string_view<U> in, U* out) {
    const U* p = in.data();
    // A NUL ends the scan: the rest is copied as it is.
    const std::size_t n = FindUnit(in, U(0), 0);
    std::size_t i = 0, o = 0;
    const Level level = ActiveLevel();
    while (i < n) {
        CopyUntil(p, n, i, out, o, U('&'), level);
        if (i == n) break;
        // The eight units from the "&" on as a little-endian word of bytes: a unit past the
        // end reads as 0, a foreign one as 0xFF; neither is ";" nor in any reference.
        std::uint64_t word = 0;
        bool read = false;
        if constexpr (sizeof(U) == 1 && std::endian::native == std::endian::little) {
            if (i + 8 <= n) {
                std::memcpy(&word, p + i, 8);
                read = true;
            }
        }
        for (std::size_t k = 0; !read && k < 8 && i + k < n; ++k)
            word |= std::uint64_t{std::min<std::uint32_t>(Code(p[i + k]), 0xFF)} << (8 * k);
        // A reference of the table becomes its character; any other "&" stays, and what
        // follows it is read as text, as the scanner reads it.
        std::size_t length = 1;
        const int character = LookUpReferenceWord(word, length);
        out[o++] = character >= 0 ? ByteUnit<U>(static_cast<std::uint32_t>(character)) : U('&');
        i += character >= 0 ? length : 1;
    }
    MoveUnits(out + o, p + n, in.size() - n);
    return {in.size(), o + in.size() - n};
}

template Decoded DecodeHtmlEntities<char>(std::string_view, char*);
template Decoded DecodeHtmlEntities<char32_t>(std::u32string_view, char32_t*);

}  // namespace tes
