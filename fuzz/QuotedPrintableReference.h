// A plain version of quoted-printable decoding over units (below 256 a Windows-1252 byte, else a
// code point + 256), written for checking the fast one: the text is first cut into pieces, the
// runs of codes are found, the text's coding is decided, then each piece is written out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Lines.h"
#include "Text.h"

namespace reference {

// Decodes quoted-printable text and the encoded words in it. The input is cut into pieces that
// cover it end to end, each starting where the last one ended; an encoded word is decoded as it is
// cut, so its units are ready when the text is written. The codes are then gathered into runs, and
// all runs together decide one coding for the whole text: UTF-8 when every run is valid UTF-8 and
// at least one holds a multi-byte sequence, otherwise one unit per byte. The last pass writes the
// pieces in order and needs that decision made first.
struct Piece {
    enum Kind { Unit, SoftBreak, Code, Word } kind;
    std::size_t begin, end;  // in the input
    int value = 0;           // a code's byte
    bool decoded = false;    // a word of a known charset whose text is good
    std::u32string units;    // what a decoded word gives
};

inline Piece MakePiece(Piece::Kind kind, std::size_t begin, std::size_t end, int value = 0) {
    return {kind, begin, end, value, false, {}};
}

// Gives -1 for anything but a hexadecimal digit, so 0 stays a real value and callers test for >=
// 0. The 0 that UnitAt returns beyond the end also gives -1, which stops a code cut short by the
// end of the text.
inline int HexValue(std::uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

// The units of a word's bytes in its charset; false when they are not valid there.
inline bool WordUnits(std::string charset, const std::string& bytes, std::u32string& units) {
    // A language suffix goes before the names are compared: "utf-8*en" is looked up as "utf-8".
    if (charset.find('*') != std::string::npos) charset.resize(charset.find('*'));
    for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool utf8 = charset == "utf-8" || charset == "utf8";
    const bool ascii = charset == "us-ascii" || charset == "ascii";
    const bool latin9 = charset == "iso-8859-15" || charset == "iso8859-15" || charset == "iso_8859-15" ||
                        charset == "latin-9" || charset == "latin9";
    const bool cp1252 = charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" ||
                        charset == "iso8859-1" || charset == "iso_8859-1" || charset == "latin1";
    if (!utf8 && !ascii && !latin9 && !cp1252) return false;
    // A text holds no NUL, and UnitAt uses 0 to mean the end, so a word that spells one is left
    // undecoded.
    if (bytes.find('\0') != std::string::npos) return false;
    if (utf8) {
        const auto text = tes::Text::FromUtf8(std::string_view(bytes));
        if (!text) return false;
        units = text->WidenedUnits().View();
        return true;
    }
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (ascii && b >= 0x80) return false;
        if (latin9) {
            // The two arrays are paired by index: 0xA4 becomes 0x80, 0xBE becomes 0x9F. Bytes
            // outside the first array are already the right unit.
            const unsigned char from[] = {0xA4, 0xA6, 0xA8, 0xB4, 0xB8, 0xBC, 0xBD, 0xBE};
            const unsigned char into[] = {0x80, 0x8A, 0x9A, 0x8E, 0x9E, 0x8C, 0x9C, 0x9F};
            for (int k = 0; k < 8; ++k)
                if (b == from[k]) {
                    b = into[k];
                    break;
                }
        }
        units += b;
    }
    return true;
}

// An encoded word at i: "=?" charset "?" Q|B "?" text "?=".
inline bool ReadWord(const std::u32string& in, std::size_t i, Piece& word) {
    if (UnitAt(in, i) != '=' || UnitAt(in, i + 1) != '?') return false;
    const std::u32string specials = U"()<>@,;:\"/[]?.=";
    std::size_t k = i + 2;
    std::string charset;
    while (k < in.size() && in[k] > 32 && in[k] < 127 && specials.find(in[k]) == std::u32string::npos) {
        charset += static_cast<char>(in[k]);
        ++k;
    }
    if (charset.empty() || charset.size() > 64 || UnitAt(in, k) != '?') return false;
    const std::uint32_t encoding = UnitAt(in, k + 1);
    // The encoding is tested below 128 before it is narrowed to char. Code point 0x151 is unit
    // 0x251, whose low byte is that of "Q", and it would otherwise pass for one.
    if (std::string("QqBb").find(static_cast<char>(encoding < 128 ? encoding : 0)) == std::string::npos ||
        encoding == 0 || UnitAt(in, k + 2) != '?')
        return false;
    std::size_t j = k + 3;
    while (j < in.size() && in[j] > 32 && in[j] < 127 && in[j] != '?') ++j;
    if (UnitAt(in, j) != '?' || UnitAt(in, j + 1) != '=') return false;
    // From here the form is that of an encoded word and the result is true even if its text turns
    // out bad. Such a word stays one piece with decoded false and is written back as it came, so
    // the codes inside it are never decoded on their own.
    word = MakePiece(Piece::Word, i, j + 2);
    const std::u32string text = in.substr(k + 3, j - (k + 3));
    std::string bytes;
    bool good = true;
    if (encoding == 'Q' || encoding == 'q') {
        for (std::size_t t = 0; t < text.size(); ++t) {
            if (text[t] == '_') {
                bytes += ' ';
            } else if (text[t] != '=') {
                bytes += static_cast<char>(text[t]);
            } else if (t + 2 < text.size() && HexValue(text[t + 1]) >= 0 && HexValue(text[t + 2]) >= 0) {
                bytes += static_cast<char>(HexValue(text[t + 1]) * 16 + HexValue(text[t + 2]));
                t += 2;
            } else {
                good = false;
            }
        }
    } else {
        const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::size_t data = text.size(), padding = 0;
        while (data > 0 && text[data - 1] == '=' && padding < 2) --data, ++padding;
        // Padding may be left out, but when present it must complete a group of four: "QQ" and
        // "QQ==" both pass, "QQ=" does not. One character beyond whole groups carries only six
        // bits, too few for a byte.
        if (data % 4 == 1 || (padding > 0 && text.size() % 4 != 0)) good = false;
        std::uint32_t bits = 0;
        int count = 0;
        for (std::size_t t = 0; good && t < data; ++t) {
            const std::size_t v = text[t] < 128 ? alphabet.find(static_cast<char>(text[t])) : std::string::npos;
            if (v == std::string::npos) {
                good = false;
                break;
            }
            bits = (bits << 6) | static_cast<std::uint32_t>(v);
            count += 6;
            // Each character adds six bits and a byte leaves as soon as eight are waiting. For
            // "QQ==", Q is 16, so two of them give 16 * 64 + 16 = 1040 with 12 bits; 1040 >> 4 is
            // 65, "A", and the last four bits are dropped.
            if (count >= 8) {
                count -= 8;
                bytes += static_cast<char>((bits >> count) & 0xFF);
            }
        }
    }
    word.decoded = good && WordUnits(charset, bytes, word.units);
    return true;
}

// The UTF-8 sequences of a run's bytes: false when a byte of 128 or more belongs to none.
inline bool RunIsUtf8(const std::string& bytes, std::size_t& sequences) {
    for (std::size_t k = 0; k < bytes.size();) {
        if (static_cast<unsigned char>(bytes[k]) < 0x80) {
            ++k;
            continue;
        }
        char32_t cp;
        const std::size_t length = tes::DecodeUtf8Sequence(bytes, k, cp);
        // A sequence must be complete within its run, so a lead byte whose continuation comes
        // after ordinary text makes the whole text fail.
        if (length == 0) return false;
        ++sequences;
        k += length;
    }
    return true;
}

inline std::u32string DecodeQuotedPrintable(const std::u32string& in) {
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < in.size();) {
        Piece word;
        int value = -1;
        if (const std::size_t length = SoftBreakAt(in, i)) {
            pieces.push_back(MakePiece(Piece::SoftBreak, i, i + length));  // with the quote run it takes
        } else if (ReadWord(in, i, word)) {
            pieces.push_back(word);
        } else if (in[i] == '=' && HexValue(UnitAt(in, i + 1)) >= 0 && HexValue(UnitAt(in, i + 2)) >= 0 &&
                   (value = HexValue(in[i + 1]) * 16 + HexValue(in[i + 2])) != 0) {
            pieces.push_back(MakePiece(Piece::Code, i, i + 3, value));
        } else {
            pieces.push_back(MakePiece(Piece::Unit, i, i + 1));
        }
        i = pieces.back().end;
    }

    // The runs: codes with nothing but soft breaks (and the quote runs they take) between them.
    std::vector<std::vector<std::size_t>> runs;  // the pieces of each run
    bool inRun = false;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].kind == Piece::Code) {
            if (!inRun) runs.emplace_back();
            runs.back().push_back(k);
            // A soft break leaves inRun as it is, so "=C3", a soft break and "=A9" make one run,
            // C3 A9. Ordinary units and encoded words end the run.
            inRun = true;
        } else if (pieces[k].kind != Piece::SoftBreak) {
            inRun = false;
        }
    }
    std::size_t sequences = 0;
    bool utf8 = true;
    for (const auto& run : runs) {
        std::string bytes;
        for (std::size_t k : run) bytes += static_cast<char>(pieces[k].value);
        utf8 = utf8 && RunIsUtf8(bytes, sequences);
    }
    // One bad run turns UTF-8 off everywhere: with a lone "=E9" in the text, "=C3=A9" elsewhere
    // gives two units. When no sequence was found, all codes are below 128 and come out the same
    // either way.
    utf8 = utf8 && sequences > 0;

    // The white space between two decoded words: spaces, tabs, and line ends (CR LF or LF) before
    // one of them.
    auto folding = [&](std::size_t from, std::size_t to) {
        if (from == to) return false;
        for (std::size_t k = from; k < to;) {
            const std::size_t lineEnd = LineEndAt(in, k);
            if (in[k] == ' ' || in[k] == '\t') {
                // A line end counts only with a space or tab after it inside the gap; one that
                // stands directly before the next word makes the gap ordinary text, which is kept.
                ++k;
            } else if (lineEnd != 0 && k + lineEnd < to && (in[k + lineEnd] == ' ' || in[k + lineEnd] == '\t')) {
                k += lineEnd;
            } else {
                return false;
            }
        }
        return true;
    };

    std::u32string out;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Piece& piece = pieces[k];
        switch (piece.kind) {
        case Piece::SoftBreak: break;
        case Piece::Unit: out += in[piece.begin]; break;
        case Piece::Word:
            if (!piece.decoded) {
                out += in.substr(piece.begin, piece.end - piece.begin);
                break;
            }
            out += piece.units;
            // Skip the folding space before a following decoded word.
            for (std::size_t next = k + 1; next < pieces.size(); ++next) {
                if (pieces[next].kind == Piece::Word) {
                    // Stopping at next - 1 lets the loop's own ++k land on the following word,
                    // which is then written in its turn. If that word is not decoded, the white
                    // space before it stays.
                    if (pieces[next].decoded && folding(piece.end, pieces[next].begin)) k = next - 1;
                    break;
                }
                if (pieces[next].kind != Piece::Unit) break;
            }
            break;
        case Piece::Code: {
            if (!utf8 || piece.value < 0x80) {
                out += static_cast<char32_t>(piece.value);
                break;
            }
            // The run's bytes from here: one sequence.
            std::string bytes(1, static_cast<char>(piece.value));
            std::size_t last = k;
            // Bytes are added one code at a time, up to four, until they form exactly one
            // sequence; soft breaks between them are passed over. C3 then A9 gives code point
            // 0xE9, and k moves to the piece of A9 so that it is not written again.
            for (std::size_t next = k + 1; next < pieces.size() && bytes.size() < 4; ++next) {
                if (pieces[next].kind == Piece::SoftBreak) continue;
                if (pieces[next].kind != Piece::Code) break;
                bytes += static_cast<char>(pieces[next].value);
                char32_t cp;
                if (tes::DecodeUtf8Sequence(bytes, 0, cp) == bytes.size()) {
                    last = next;
                    break;
                }
            }
            char32_t cp;
            if (last != k && tes::DecodeUtf8Sequence(bytes, 0, cp) == bytes.size()) {
                out += tes::UnitOfCodePoint(cp);
                k = last;
            } else {
                out += static_cast<char32_t>(piece.value);  // not reached in a text that spells UTF-8
            }
            break;
        }
        }
    }
    return out;
}

}  // namespace reference
