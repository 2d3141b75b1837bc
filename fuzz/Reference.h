// Plain, step-by-step versions of the transformations over NUL-ended byte strings, written for
// checking the fast ones: one byte at a time, each test as the rule states it.
#pragma once

#include <string>
#include <vector>

#include "ChunkedScanner.h"
#include "Lines.h"

namespace reference {

// The byte at k of a NUL-ended string, and NUL beyond it.
inline unsigned At(const std::string& s, std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0; }

// The symbol goes before the first line and after every LF, so an empty input gives the symbol
// alone, and with "> " the text "a\n" becomes "> a\n> ".
inline std::string AddQuoteMarks(const std::string& in, const std::string& symbol) {
    std::string out = symbol;
    for (char c : in) {
        out += c;
        if (c == '\n') out += symbol;
    }
    return out;
}

// Each line without its quote run; everything else stays, line ends included.
inline std::string RemoveQuoteMarks(const std::string& in) {
    std::string out;
    for (std::size_t start = 0; start < in.size();) {
        const QuoteRun run = QuoteRunAt(in, start);
        const std::size_t lf = in.find('\n', start);
        const std::size_t end = lf == std::string::npos ? in.size() : lf + 1;
        // The first part is not empty only at the very start of the text, where QuoteRunAt leaves
        // a leading space outside the run: " > a" becomes " a".
        out += in.substr(start, run.begin - start) + in.substr(run.end, end - run.end);
        start = end;
    }
    return out;
}

// A run of two or more line ends becomes its first two, as they came; a single line end becomes
// one space unless the output is empty or already ends with one.
inline std::string JoinLines(const std::string& in) {
    std::string out;
    std::size_t i = 0;
    while (At(in, i) != 0) {
        if (LineEndAt(in, i) == 0) {
            out += in[i++];
            continue;
        }
        std::string firstTwo;
        int count = 0;
        // Takes the whole run of line ends at once, since its count decides the result: "a\nb"
        // gives "a b", while "a\n\n\nb" gives "a\n\nb". A single line end at the start of the text
        // leaves nothing.
        while (const std::size_t length = LineEndAt(in, i)) {
            if (++count <= 2) firstTwo += in.substr(i, length);
            i += length;
        }
        if (count >= 2) {
            out += firstTwo;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    return out;
}

// SoftBreakAt is asked about the input, not the output, because it compares the quote runs of the
// original lines. In "> a=\n> b" the break at 3 is four bytes long, "=", the LF and "> ", and the
// result is "> ab".
inline std::string RemoveSoftBreaks(const std::string& in) {
    std::string out;
    std::size_t i = 0;
    while (At(in, i) != 0) {
        if (const std::size_t length = SoftBreakAt(in, i)) {
            i += length;
        } else {
            out += in[i++];
        }
    }
    return out;
}

// Gives 0 both for "00" and for a pair that is not hexadecimal, so callers can only read 0 as "no
// code here". "3D" gives 16 * 3 + 13 = 61.
inline int HexPairValue(unsigned first, unsigned second) {
    auto digit = [](unsigned c) -> int {
        if (c >= 'a' && c <= 'z') c -= 32;
        if (c >= '0' && c <= '9') return static_cast<int>(c) - 48;
        if (c >= 'A' && c <= 'F') return static_cast<int>(c) - 55;
        return -1;
    };
    const int a = digit(first);
    if (a < 0) return 0;
    const int b = digit(second);
    if (b < 0) return 0;
    return 16 * a + b;
}

// Works on bytes alone: encoded words are not read, and each code becomes its byte whatever the
// coding of the text. A "=" that starts neither a soft break nor a code is copied alone and
// reading resumes right after it, so "==41" gives "=A".
inline std::string DecodeQuotedPrintable(const std::string& in) {
    std::string out;
    std::size_t i = 0;
    while (At(in, i) != 0) {
        if (At(in, i) != '=') {
            out += in[i++];
        } else if (const std::size_t length = SoftBreakAt(in, i)) {
            i += length;
        } else if (const int v = HexPairValue(At(in, i + 1), At(in, i + 2)); v != 0) {
            out += static_cast<char>(v);
            i += 3;
        } else {
            out += in[i++];
        }
    }
    return out;
}

inline std::string StripEightBit(const std::string& in) {
    static const char* const kGroups[][2] = {
        {"\xC0\xC1\xC2\xC3\xC4\xC5", "A"}, {"\xC7", "C"}, {"\xC8\xC9\xCA\xCB", "E"}, {"\xCC\xCD\xCE\xCF", "I"},
        {"\xD1", "N"}, {"\xD2\xD3\xD4\xD5\xD6", "O"}, {"\xD9\xDA\xDB\xDC", "U"}, {"\xDD", "Y"},
        {"\xE0\xE1\xE2\xE3\xE4\xE5", "a"}, {"\xE7", "c"}, {"\xE8\xE9\xEA\xEB", "e"}, {"\xEC\xED\xEE\xEF", "i"},
        {"\xF1", "n"}, {"\xF2\xF3\xF4\xF5\xF6", "o"}, {"\xF9\xFA\xFB\xFC", "u"}, {"\xFD\xFF", "y"},
        {"\xAB", "<"}, {"\xBB", ">"}, {"\xA6", "|"}, {"\xF7", ":"},
        {"\x83\xA1\xA2\xA3\xA4\xA5\xA7\xA8\xA9\xAA\xAC\xAE\xAF\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA"
         "\xBC\xBD\xBE\xBF\xC6\xD0\xD7\xD8\xDE\xDF\xE6\xF0\xF8\xFE",
         "_"},
    };
    std::string out;
    for (char c : in) {
        char to = c;
        // Each row pairs a set of bytes with the one character that replaces them; 0xE9 becomes
        // "e". The search is for c, not for to, so a replacement is not mapped again, and a byte
        // in no row stays as it is.
        for (const auto& group : kGroups)
            if (std::string(group[0]).find(c) != std::string::npos) to = group[1][0];
        out += to;
    }
    return out;
}

// Every line end of in ends a line and stays as it came; the breaks written are lineBreak.
inline std::string FillLines(const std::string& in, int width, const std::string& lineBreak) {
    std::string out, line;
    std::size_t i = 0, breakAt = 0;
    // j is the column, from 1, that the next character would take; breakColumn is the column of
    // the line's last space, 0 for none, and breakAt is that space's index in the input. width
    // must be at least 1, since a non-space character is taken only while j <= width.
    int j = 1, breakColumn = 0;
    auto flush = [&](const std::string& end) {
        out += line + end;
        line.clear();
    };
    while (At(in, i) != 0) {
        if (const std::size_t length = LineEndAt(in, i)) {
            flush(in.substr(i, length));
            i += length;
            j = 1;
            breakColumn = 0;
            continue;
        }
        // The space is noted before the width test, so one just past the width is seen too; it is
        // then dropped and the full line is written.
        if (At(in, i) == ' ') {
            breakColumn = j;
            breakAt = i;
        }
        if (j <= width) {
            line += in[i];
            ++i;
            ++j;
            continue;
        }
        j = 1;
        if (At(in, i) == ' ') {
            flush(lineBreak);
            ++i;
        } else if (breakColumn >= 2) {
            // Cuts the line before its last space and goes back to reread what followed. With
            // width 5, "ab cdef" overflows at "e" with breakColumn 3: the line becomes "ab" and
            // reading resumes at "c". A space in column 1 is not used, as it would leave an empty
            // line.
            line.resize(static_cast<std::size_t>(breakColumn - 1));
            flush(lineBreak);
            i = breakAt + 1;
        } else {
            // With no usable space the word itself is cut; i stays, so the character that did not
            // fit starts the next line.
            flush(lineBreak);
        }
        breakColumn = 0;
    }
    return out + line;
}

// Joining and filling keeping the message's structure (text/Structure.h), a line at a time: each
// line sorted first, then the paragraphs gathered, then everything written.
struct StructuredLine {
    std::string prefix, content, end;
    // The number of ">" in the prefix. Lines are compared by depth rather than by prefix, so ">> "
    // and "> > " count as the same level.
    std::size_t depth = 0;
    // Signature: the signature's "-- " or a separator line, each kept with the lines after it.
    enum Kind { Blank, Plain, ListItem, Indented, Signature } kind = Plain;
};

inline bool IsListItem(const std::string& content) {
    std::size_t k = content.find_first_not_of(' ');
    if (k == std::string::npos) return false;
    const std::string rest = content.substr(k);
    for (const char* bullet : {"- ", "* ", "+ ", "\x95 ", "\x96 "})
        if (rest.rfind(bullet, 0) == 0) return true;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    std::size_t marker = digits;
    if (digits == 0 && !rest.empty() && ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z')))
        marker = 1;
    // A marker is one to three digits or a single letter, then "." or ")" and a space: "12. x" and
    // "a) x" are items, "1234. x" and "Mr. x" are not.
    if (marker == 0 || digits > 3) return false;
    return rest.size() > marker + 1 && (rest[marker] == '.' || rest[marker] == ')') && rest[marker + 1] == ' ';
}

inline std::vector<StructuredLine> StructuredLines(const std::string& in) {
    std::vector<StructuredLine> lines;
    std::size_t start = 0;
    while (start < in.size()) {
        StructuredLine line;
        const QuoteRun run = QuoteRunAt(in, start);
        line.prefix = in.substr(start, run.end - start);
        for (char c : line.prefix) line.depth += c == '>';
        std::size_t k = run.end;
        while (k < in.size() && LineEndAt(in, k) == 0) ++k;
        line.content = in.substr(run.end, k - run.end);
        line.end = in.substr(k, LineEndAt(in, k));
        start = k + line.end.size();
        const std::string& c = line.content;
        // The order matters: Blank comes first, so c[0] below is never read from an empty line,
        // and ListItem comes before Indented, so "  - x" is an item. A line of tabs alone is
        // Indented, since only spaces make a blank.
        if (c.find_first_not_of(' ') == std::string::npos) line.kind = StructuredLine::Blank;
        else if (c == "-- " || c.starts_with("-----") || c.starts_with("_____")) line.kind = StructuredLine::Signature;
        else if (IsListItem(c)) line.kind = StructuredLine::ListItem;
        else if (c[0] == ' ' || c[0] == '\t') line.kind = StructuredLine::Indented;
        lines.push_back(line);
    }
    return lines;
}

// Breaks a paragraph's text as FillLines does, to room columns, but never inside a word.
inline std::string FillKeepingWords(const std::string& text, std::size_t room, const std::string& lineBreak,
                                    const std::string& prefix) {
    std::string out;
    std::size_t i = 0;
    while (true) {
        std::size_t length, skip;  // the line's length, and the space after it that goes
        if (text.size() - i <= room) {
            length = text.size() - i, skip = 0;
        } else if (text[i + room] == ' ') {
            length = room, skip = 1;
        } else {
            // Walks back to the last space within the room. With room 5, "ab cdef" stops at column
            // 3, giving "ab" and then "cdef". If the only space is in column 1, or there is none,
            // the line runs on to the next space: with room 3, "abcdefg hi" keeps "abcdefg" whole.
            std::size_t column = room;
            while (column >= 2 && text[i + column - 1] != ' ') --column;
            if (column >= 2) {
                length = column - 1, skip = 1;
            } else {
                const std::size_t space = text.find(' ', i + room);
                length = (space == std::string::npos ? text.size() : space) - i;
                skip = space == std::string::npos ? 0 : 1;
            }
        }
        out += text.substr(i, length);
        i += length + skip;
        // Tested before the break is written, so a space that ends the text and was skipped does
        // not open an empty last line.
        if (i >= text.size()) return out;
        out += lineBreak + prefix;
    }
}

// width 0 joins only.
inline std::string RewrapKeepingStructure(const std::string& in, std::size_t width, const std::string& lineBreak) {
    std::string out;
    std::string lastPrefix;  // of the line written last
    bool inParagraph = false, inList = false, inSignature = false, afterBlank = false;
    std::size_t depth = 0, signatureDepth = 0;
    StructuredLine paragraph;
    // Writes the gathered paragraph, if there is one, with the prefix of its first line repeated
    // on each line made from it. It must run before anything else is written, to keep the order
    // and to set lastPrefix.
    auto close = [&] {
        if (!inParagraph) return;
        inParagraph = false;
        const std::size_t p = paragraph.prefix.size();
        out += paragraph.prefix;
        // A prefix as wide as the width leaves no room, and width - p would be zero or wrap round,
        // so such a paragraph is joined but not filled.
        if (width == 0 || p >= width)
            out += paragraph.content;
        else
            out += FillKeepingWords(paragraph.content, width - p, lineBreak, paragraph.prefix);
        out += paragraph.end;
        lastPrefix = paragraph.prefix;
    };
    auto keep = [&](const StructuredLine& line) {
        out += line.prefix + line.content + line.end;
        lastPrefix = line.prefix;
    };
    for (const StructuredLine& line : StructuredLines(in)) {
        if (line.kind == StructuredLine::Blank) {
            close();
            inSignature = false;
            if (!afterBlank) {
                // A run of blank lines is written as one, with the prefix of the line written last
                // in place of its own: after "> a" it is ">", without the trailing space.
                std::string blank = lastPrefix;
                while (!blank.empty() && blank.back() == ' ') blank.pop_back();
                out += blank + line.end;
            }
            afterBlank = true;
            continue;
        }
        afterBlank = false;
        // After a signature line, lines of the same depth are kept as they came, whatever their
        // kind, until a blank line or a change of depth.
        if (inSignature && line.depth == signatureDepth) {
            keep(line);
            continue;
        }
        inSignature = false;
        // A list item never joins, it starts a paragraph of its own. An indented line joins only
        // as the continuation of an item; elsewhere its layout is kept.
        const bool joins = inParagraph && line.depth == depth &&
                           (line.kind == StructuredLine::Plain || (line.kind == StructuredLine::Indented && inList));
        if (joins) {
            std::string content = line.content;
            if (line.kind == StructuredLine::Indented) content.erase(0, content.find_first_not_of(" \t"));
            if (!paragraph.content.empty() && paragraph.content.back() != ' ') paragraph.content += ' ';
            paragraph.content += content;
            // The paragraph ends as its last line did, so a text without a final line end does not
            // gain one.
            paragraph.end = line.end;
            continue;
        }
        close();
        if (line.kind == StructuredLine::Signature) {
            inSignature = true;
            signatureDepth = line.depth;
            keep(line);
        } else if (line.kind == StructuredLine::Indented) {
            keep(line);
        } else {
            inParagraph = true;
            inList = line.kind == StructuredLine::ListItem;
            depth = line.depth;
            paragraph = line;
        }
    }
    close();
    return out;
}

// The references replaced one at a time in a string, as a text control would be edited. Inputs
// shorter than the scanner's buffer are scanned in one piece.
inline std::string DecodeHtmlEntities(const std::string& in) {
    struct Target : SelectionTarget {
        std::string text;
        std::size_t start = 0, length = 0;
        void SetSelectionStart(std::int64_t s) override { start = static_cast<std::size_t>(s), length = 0; }
        void SetSelectionLength(std::int64_t l) override { length = static_cast<std::size_t>(l); }
        void ReplaceSelection(std::string_view bytes) override { text.replace(start, length, bytes); }
    } target;
    target.text = in;
    // The stream reads in, not target.text, so the edits do not move the bytes under the scanner.
    // ReplaceEntities makes up for the difference: once a five-byte reference has become one byte,
    // later positions are lowered by 4.
    MemoryStream stream(in);
    ReplaceEntities(stream, target);
    return target.text;
}

}  // namespace reference
