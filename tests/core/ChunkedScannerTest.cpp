// The chunked entity scanner through its token recordings, and the table-only replacement over
// it: the reference kept beside the fuzzers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ChunkedScanner.h"
#include "HtmlEntities.h"
#include "Notation.h"

namespace tes::test {
namespace {

using namespace reference;  // the scanner beside the fuzzers

// One token as the scanner reports it. The defaulted equality compares kind, text and position
// together, so a token list with the right text at a wrong offset still fails.
struct Token {
    int kind;
    std::string text;
    std::int64_t position;
    bool operator==(const Token&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << t.kind << " " << Show(t.text) << " " << t.position;
}

// Every token before kEndToken, then kEndToken itself.
std::vector<Token> Scan(std::string_view bytes, std::size_t bufferSize = kScanBufferSize) {
    MemoryStream stream(bytes);
    ChunkedScanner scanner(stream, bufferSize);
    std::vector<Token> tokens;
    // The scanner stands on its first token once constructed, so each turn records before it
    // advances. Testing for the end after the push is what puts kEndToken into the list.
    while (true) {
        tokens.push_back({scanner.TokenKind(), scanner.TokenText(), scanner.TokenPosition()});
        if (scanner.TokenKind() == kEndToken) return tokens;
        scanner.Advance();
    }
}

TEST(ChunkedScanner, CutsTheStreamIntoTokens) {
    struct Case {
        const char* input;
        std::vector<Token> tokens;  // kEndToken last
    };
    // A one-character token has its byte as kind; a complete reference has 6 when named, 7 when
    // decimal. An incomplete reference takes the kind of the byte that stopped it, and scanning
    // goes on at that byte: &#12a; gives 97 with the text &#12, then a at 4. White space yields no
    // token but counts in positions: a line end is two bytes, so y stands at 1 + 2 + 2 = 5.
    const Case cases[] = {
        {"", {{0, "", 0}}},
        {"␣⏎␣", {{0, "", 4}}},
        {"a&#233;b", {{97, "a", 0}, {7, "&#233;", 1}, {98, "b", 7}, {0, "", 8}}},
        {"x⏎␣␣y", {{120, "x", 0}, {121, "y", 5}, {0, "", 6}}},
        {"&eacute;&egrave;", {{6, "&eacute;", 0}, {6, "&egrave;", 8}, {0, "", 16}}},
        {"&;", {{6, "&;", 0}, {0, "", 2}}},
        {"&#;", {{7, "&#;", 0}, {0, "", 3}}},
        {"&#12a;", {{97, "&#12", 0}, {97, "a", 4}, {59, ";", 5}, {0, "", 6}}},
        {"&#xE9;", {{120, "&#", 0}, {120, "x", 2}, {69, "E", 3}, {57, "9", 4}, {59, ";", 5}, {0, "", 6}}},
        {"&&x;", {{38, "&", 0}, {6, "&x;", 1}, {0, "", 4}}},
        {"&␣x", {{32, "&", 0}, {120, "x", 2}, {0, "", 3}}},
        {"café", {{99, "c", 0}, {97, "a", 1}, {102, "f", 2}, {233, "\xE9", 3}, {0, "", 4}}},
        {"&été;", {{233, "&", 0}, {233, "\xE9", 1}, {116, "t", 2}, {233, "\xE9", 3}, {59, ";", 4}, {0, "", 5}}},
        {"ab&eacute", {{97, "a", 0}, {98, "b", 1}, {0, "&eacute", 2}}},
        {"&a\x06;", {{6, "&a", 0}, {59, ";", 3}, {0, "", 4}}},  // stopped by a byte 6
        {"a\0b", {{97, "a", 0}, {0, "", 1}}},                    // a NUL ends the scan
    };
    for (const Case& c : cases) {
        // Both std::string(c.input) and the literal beside it stop at the NUL, so the NUL row is
        // picked by comparing with a plain "a". A row whose input is "a" alone would be given the
        // NUL too, so the table must not hold one.
        const std::string input = std::string(c.input) == "a\0b" ? std::string("a\0b", 3) : Bytes(c.input);
        EXPECT_EQ(Scan(input), c.tokens) << Show(input);
    }
}

TEST(ChunkedScanner, CountsLines) {
    MemoryStream stream("x\r\n  y\nz");
    ChunkedScanner scanner(stream);
    EXPECT_EQ(scanner.LineNumber(), 1);
    scanner.Advance();
    EXPECT_EQ(scanner.LineNumber(), 2);
    scanner.Advance();
    EXPECT_EQ(scanner.LineNumber(), 3);
}

TEST(ChunkedScanner, RefillsAtALineEndAndKeepsStreamPositions) {
    // A stream longer than the buffer gives the same tokens at the same positions as when it is
    // scanned in one piece, whether its last line end in reach stands just before, at or just
    // after the last offset that a full buffer may be cut at; references stand on both sides.
    for (std::size_t lf : {kScanBufferSize - 3, kScanBufferSize - 2, kScanBufferSize - 1}) {
        std::string stream(kScanBufferSize + 500, 'a');
        for (std::size_t k = 2; k < stream.size(); k += 97) stream[k] = ' ';
        // When lf falls on the buffer's last byte, which is no place to cut at, the first fill
        // needs an earlier line end. Without this one the scan would fail instead of refilling.
        stream[100] = '\n';
        stream[lf] = '\n';
        // Each reference is eight bytes and overwrites eight, so the line feed stays at lf. A
        // wrong cut would split a reference or shift the positions after it.
        stream.replace(lf - 8, 8, "&eacute;");
        stream.replace(lf + 1, 8, "&egrave;");
        const std::vector<Token> chunked = Scan(stream), whole = Scan(stream, stream.size() + 1);
        ASSERT_EQ(chunked.size(), whole.size()) << "line feed at " << lf;
        for (std::size_t k = 0; k < whole.size(); ++k) ASSERT_EQ(chunked[k], whole[k]) << "token " << k;
        EXPECT_EQ(chunked.back().position, static_cast<std::int64_t>(stream.size()));
    }
}

TEST(ChunkedScanner, FailsOnAFullBufferWithoutALineEnd) {
    std::string stream(kScanBufferSize, 'a');
    stream[0] = '\n';                  // offset 0 does not count
    stream[kScanBufferSize - 1] = '\n';  // nor does the buffer's last byte
    MemoryStream memory(stream);
    // The constructor makes the first fill, so the error comes before a token can be read. The
    // line it names is still 1, although a line feed stands at offset 0.
    try {
        ChunkedScanner scanner(memory);
        FAIL() << "no failure";
    } catch (const ScanError& e) {
        EXPECT_STREQ(e.what(), "Ligne trop longue \xC3\xA0 la ligne 1");
    }
}

TEST(ChunkedScanner, LeavesTheStreamOnTheCurrentToken) {
    MemoryStream stream("ab &eacute; cd");
    {
        // The stream's position is checked only after the scanner's scope has ended. Two steps
        // from a pass b and reach the reference, at offset 3.
        ChunkedScanner scanner(stream);
        scanner.Advance();
        scanner.Advance();
        EXPECT_EQ(scanner.TokenText(), "&eacute;");
    }
    EXPECT_EQ(stream.Position(), 3u);
    MemoryStream whole("xyz ");
    {
        ChunkedScanner scanner(whole);
        while (scanner.Advance() != kEndToken) {
        }
    }
    EXPECT_EQ(whole.Position(), 4u);
}

// A target that edits a string literally, recording each replacement.
class StringTarget : public SelectionTarget {
public:
    explicit StringTarget(std::string text) : text_(std::move(text)) {}
    // A new start collapses the selection, so the start must be set before the length. In the
    // other order the length is lost and ReplaceSelection only inserts.
    void SetSelectionStart(std::int64_t start) override {
        start_ = static_cast<std::size_t>(start);
        length_ = 0;
    }
    void SetSelectionLength(std::int64_t length) override { length_ = static_cast<std::size_t>(length); }
    void ReplaceSelection(std::string_view bytes) override {
        replacedAt.push_back(static_cast<std::int64_t>(start_));
        // The edit takes effect at once, so later starts must be offsets into the text as already
        // shortened. A start beyond its end makes replace throw std::out_of_range.
        text_.replace(start_, length_, bytes);
    }
    const std::string& Text() const { return text_; }
    std::vector<std::int64_t> replacedAt;

private:
    std::string text_;
    std::size_t start_ = 0, length_ = 0;
};

// Each replacement shortens the text by the reference's length less one. The references start at
// 3, 12, 21, 41 and 48 in the stream; the shifts before them are 0, 7, 14, 21 and 26, which gives
// the starts below. The last one brings the shift to 31, and 54 - 31 = 23.
TEST(ReplaceEntities, FollowsTheShiftOfTheWorkedExample) {
    const std::string text = "caf&eacute; &lsaquo;b&rsaquo; &lt; &amp; &#233;t&#233;";
    ASSERT_EQ(text.size(), 54u);
    MemoryStream stream(text);
    StringTarget target(text);
    ReplaceEntities(stream, target);
    EXPECT_EQ(target.replacedAt, (std::vector<std::int64_t>{3, 5, 7, 20, 22}));
    EXPECT_EQ(target.Text(), "caf\xE9 \x8B" "b\x9B &lt; &amp; \xE9t\xE9");
    EXPECT_EQ(target.Text().size(), 23u);
}

TEST(ReplaceEntities, KeepsWhatWasReplacedWhenTheScanFails) {
    // The first buffer is cut after the line feed at offset 8. The next is full of x, and its
    // failure must neither leave ReplaceEntities nor undo the first edit.
    std::string text = "&eacute;\n" + std::string(kScanBufferSize, 'x');
    MemoryStream stream(text);
    StringTarget target(text);
    ReplaceEntities(stream, target);  // the second fill finds no line end
    EXPECT_EQ(target.Text(), "\xE9\n" + std::string(kScanBufferSize, 'x'));
}

TEST(ReplaceEntities, DecodesTheTableAndNothingElse) {
    struct {
        const char* input;
        const char* output;  // nullptr: unchanged
    } const cases[] = {
        {"caf&eacute;", "café"},
        {"&Eacute;t&eacute;", "Été"},
        {"&EACUTE;", nullptr},
        {"&eacute", nullptr},
        {"&#233;", "é"},
        {"&#0233;", nullptr},
        {"&#xE9;", nullptr},
        {"&#65;", nullptr},
        {"&amp; and &quot;", nullptr},
        {"&lt;b&gt;", nullptr},
        {"&lsaquo;b&rsaquo; &#139;&#155;", "‹b› ‹›"},
        {"&nbsp;x&#160;", "␣x␣"},
        {"&#129;", "\u0081"},
        {"&sbquo; &#130;", "&sbquo; ‚"},
        {"&euro; and &#128;", "€ and €"},
        {"&OElig;&oelig;&AElig;&aelig;", "ŒœÆæ"},
        {"&macr;&Yuml;&trade;&yuml;&THORN;", "¯Ÿ™ÿÞ"},
        {"&&eacute;", "&é"},
        {"&#233;;", "é;"},
        {"&;, &#;", nullptr},
        {"a⏎&eacute;⏎b", "a⏎é⏎b"},
        {"&a&#&#233;&", "&a&#é&"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::string input = Bytes(c.input);
        MemoryStream stream(input);
        StringTarget target(input);
        ReplaceEntities(stream, target);
        EXPECT_EQ(Show(target.Text()), Show(c.output ? Bytes(c.output) : input));
    }
}

TEST(ReplaceEntities, MatchesTheTableRowByRow) {
    for (int r = 0; r < 128; ++r) {
        const EntityRow& row = kEntityTable[static_cast<std::size_t>(r)];
        EXPECT_EQ(row.character, r + 128 == 160 ? 32 : r + 128);
        EXPECT_EQ(LookUpReference(row.decimalForm), row.character);
        // "(null)" is ordinary text that marks a row without a named form, not a null pointer.
        // Looking it up must miss, as the list below checks.
        if (std::string_view(row.namedForm) != "(null)") {
            EXPECT_EQ(LookUpReference(row.namedForm), row.character);
        }
    }
    EXPECT_STREQ(kEntityTable[139 - 128].namedForm, "&lsaquo;");
    EXPECT_STREQ(kEntityTable[155 - 128].namedForm, "&rsaquo;");
    for (const char* miss : {"(null)", "&Eacute", "&eacute;;", "&#233", "&#0233;", "", "&", "&EACUTE;", "&lt;", "&gt;", "&amp;"})
        EXPECT_EQ(LookUpReference(miss), -1) << miss;
}

}  // namespace
}  // namespace tes::test
