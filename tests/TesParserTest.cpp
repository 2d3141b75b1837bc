// The entity scanner through its token recordings, and the entity decoding.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "AtEachLevel.h"
#include "Notation.h"
#include "ChunkedScanner.h"
#include "HtmlEntities.h"
#include "Operations.h"
#include "Text.h"

namespace tes::test {
namespace {

struct Token {
    int kind;
    std::string text;
    std::int64_t position;
    bool operator==(const Token&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << t.kind << " " << Show(t.text) << " " << t.position;
}

// Every token before TokenEnd, then TokenEnd itself.
std::vector<Token> Scan(std::string_view bytes, std::size_t bufferSize = ScanBufferSize) {
    MemoryStream stream(bytes);
    TMyParser parser(stream, bufferSize);
    std::vector<Token> tokens;
    while (true) {
        tokens.push_back({parser.TokenKind(), parser.TokenText(), parser.TokenPosition()});
        if (parser.TokenKind() == TokenEnd) return tokens;
        parser.Advance();
    }
}

TEST(TMyParser, CutsTheStreamIntoTokens) {
    struct Case {
        const char* input;
        std::vector<Token> tokens;  // TokenEnd last
    };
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
        const std::string input = std::string(c.input) == "a\0b" ? std::string("a\0b", 3) : Bytes(c.input);
        EXPECT_EQ(Scan(input), c.tokens) << Show(input);
    }
}

TEST(TMyParser, CountsLines) {
    MemoryStream stream("x\r\n  y\nz");
    TMyParser parser(stream);
    EXPECT_EQ(parser.LineNumber(), 1);
    parser.Advance();
    EXPECT_EQ(parser.LineNumber(), 2);
    parser.Advance();
    EXPECT_EQ(parser.LineNumber(), 3);
}

TEST(TMyParser, RefillsAtALineEndAndKeepsStreamPositions) {
    // A stream longer than the buffer gives the same tokens at the same positions as when it is
    // scanned in one piece, whether its last line end in reach stands just before, at or just
    // after the last offset that a full buffer may be cut at; references stand on both sides.
    for (std::size_t lf : {ScanBufferSize - 3, ScanBufferSize - 2, ScanBufferSize - 1}) {
        std::string stream(ScanBufferSize + 500, 'a');
        for (std::size_t k = 2; k < stream.size(); k += 97) stream[k] = ' ';
        stream[100] = '\n';
        stream[lf] = '\n';
        stream.replace(lf - 8, 8, "&eacute;");
        stream.replace(lf + 1, 8, "&egrave;");
        const std::vector<Token> chunked = Scan(stream), whole = Scan(stream, stream.size() + 1);
        ASSERT_EQ(chunked.size(), whole.size()) << "line feed at " << lf;
        for (std::size_t k = 0; k < whole.size(); ++k) ASSERT_EQ(chunked[k], whole[k]) << "token " << k;
        EXPECT_EQ(chunked.back().position, static_cast<std::int64_t>(stream.size()));
    }
}

TEST(TMyParser, FailsOnAFullBufferWithoutALineEnd) {
    std::string stream(ScanBufferSize, 'a');
    stream[0] = '\n';                  // offset 0 does not count
    stream[ScanBufferSize - 1] = '\n';  // nor does the buffer's last byte
    MemoryStream memory(stream);
    try {
        TMyParser parser(memory);
        FAIL() << "no failure";
    } catch (const EParserError& e) {
        EXPECT_STREQ(e.what(), "Ligne trop longue \xC3\xA0 la ligne 1");
    }
}

TEST(TMyParser, LeavesTheStreamOnTheCurrentToken) {
    MemoryStream stream("ab &eacute; cd");
    {
        TMyParser parser(stream);
        parser.Advance();
        parser.Advance();
        EXPECT_EQ(parser.TokenText(), "&eacute;");
    }
    EXPECT_EQ(stream.Position(), 3u);
    MemoryStream whole("xyz ");
    {
        TMyParser parser(whole);
        while (parser.Advance() != TokenEnd) {
        }
    }
    EXPECT_EQ(whole.Position(), 4u);
}

// A target that edits a string literally, recording each replacement.
class StringTarget : public TTesParser::Target {
public:
    explicit StringTarget(std::string text) : text_(std::move(text)) {}
    void SetSelStart(std::int64_t start) override {
        start_ = static_cast<std::size_t>(start);
        length_ = 0;
    }
    void SetSelLength(std::int64_t length) override { length_ = static_cast<std::size_t>(length); }
    void ReplaceSelection(std::string_view bytes) override {
        replacedAt.push_back(static_cast<std::int64_t>(start_));
        text_.replace(start_, length_, bytes);
    }
    const std::string& Text() const { return text_; }
    std::vector<std::int64_t> replacedAt;

private:
    std::string text_;
    std::size_t start_ = 0, length_ = 0;
};

TEST(ReplaceEntities, FollowsTheShiftOfTheWorkedExample) {
    const std::string text = "caf&eacute; &lsaquo;b&rsaquo; &lt; &amp; &#233;t&#233;";
    ASSERT_EQ(text.size(), 54u);
    MemoryStream stream(text);
    StringTarget target(text);
    TTesParser::ReplaceEntities(stream, target);
    EXPECT_EQ(target.replacedAt, (std::vector<std::int64_t>{3, 5, 7, 20, 22}));
    EXPECT_EQ(target.Text(), "caf\xE9 \x8B" "b\x9B &lt; &amp; \xE9t\xE9");
    EXPECT_EQ(target.Text().size(), 23u);
}

TEST(ReplaceEntities, KeepsWhatWasReplacedWhenTheScanFails) {
    std::string text = "&eacute;\n" + std::string(ScanBufferSize, 'x');
    MemoryStream stream(text);
    StringTarget target(text);
    TTesParser::ReplaceEntities(stream, target);  // the second fill finds no line end
    EXPECT_EQ(target.Text(), "\xE9\n" + std::string(ScanBufferSize, 'x'));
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
        TTesParser::ReplaceEntities(stream, target);
        EXPECT_EQ(Show(target.Text()), Show(c.output ? Bytes(c.output) : input));
    }
}

TEST(ReplaceEntities, MatchesTheTableRowByRow) {
    for (int r = 0; r < 128; ++r) {
        const TMyType& row = EntityTable[static_cast<std::size_t>(r)];
        EXPECT_EQ(row.Character, r + 128 == 160 ? 32 : r + 128);
        EXPECT_EQ(LookUpReference(row.DecimalForm), row.Character);
        if (std::string_view(row.NamedForm) != "(null)") {
            EXPECT_EQ(LookUpReference(row.NamedForm), row.Character);
        }
    }
    EXPECT_STREQ(EntityTable[139 - 128].NamedForm, "&lsaquo;");
    EXPECT_STREQ(EntityTable[155 - 128].NamedForm, "&rsaquo;");
    for (const char* miss : {"(null)", "&Eacute", "&eacute;;", "&#233", "&#0233;", "", "&", "&EACUTE;", "&lt;", "&gt;", "&amp;"})
        EXPECT_EQ(LookUpReference(miss), -1) << miss;
}

// The decoder's tests run at every processor level.
class DecodeHtmlEntitiesAtLevel : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, DecodeHtmlEntitiesAtLevel, testing::ValuesIn(kLevels), LevelTestName);

// Cases in UTF-8: what a text holding the input becomes.
struct DecodingCase {
    const char* input;
    const char* output;  // nullptr: unchanged
};
const DecodingCase kDecodingCases[] = {
    // The table's references, with its characters.
    {"caf&eacute; &Eacute;t&eacute;", "café Été"},
    {"&#233; &#130; &#139;&#155; &#129;", "é ‚ ‹› \u0081"},
    {"&euro; and &#128;", "€ and €"},
    {"&OElig;&oelig;&AElig;&aelig;&macr;&Yuml;&trade;&yuml;&THORN;", "ŒœÆæ¯Ÿ™ÿÞ"},
    {"&lsaquo;b&rsaquo;", "‹b›"},
    {"&nbsp;x&#160;", " x "},
    // HTML's names, with ";", case and all.
    {"&amp; &quot; &#8217; &rsquo; &hellip; &ndash;", "& \" ’ ’ … –"},
    {"&lt;b&gt;", "<b>"},
    {"&sbquo;&bdquo;&dagger;&permil;&Scaron;&ldquo;&mdash;&tilde;&zcaron;&fnof;&circ;", "‚„†‰Š“—˜žƒˆ"},
    {"&apos;&AMP;&QUOT;&LT;&GT;&COPY;&REG;&half;&centerdot;", "'&\"<>©®½·"},
    {"&alpha;&Alpha;&rarr;&ne;&Zacute;", "αΑ→≠Ź"},
    {"&NotEqualTilde; &nvlt; &fjlig;", "\u2242\u0338 <\u20D2 fj"},
    {"&CounterClockwiseContourIntegral;", "\u2233"},
    {"&EACUTE; &eacute &amp &ALPHA; &Alpha &nbsp &lt", nullptr},
    {"&CounterClockwiseContourIntegrals; &CounterClockwiseContourIntegra;", nullptr},
    // Numeric references: at most eight digits, of a scalar value but 0.
    {"&#65;&#x41;&#X41;&#x0041;", "AAAA"},
    {"&#0233; &#xE9; &#xe9; &#XE9; &#00000233; &#x000000E9;", "é é é é é é"},
    {"&#x17A; &#378; &#256;", "ź ź Ā"},
    {"&#150; &#x96; &#x81; &#8211; &#x2013; &#8364;", "– – \u0081 – – €"},
    {"&#xA0;&#0160;&#173;", "\u00A0\u00A0\u00AD"},
    {"&#x10FFFF; &#xFFFE; &#xD7FF; &#xE000;", "\U0010FFFF \uFFFE \uD7FF \uE000"},
    {"&#0; &#x0; &#00000000; &#xD800; &#xDFFF; &#x110000; &#1114112;", nullptr},
    {"&#123456789; &#000000233; &#x0000000E9; &#xFFFFFFFF;", nullptr},
    {"&#; &#x; &#X; &#xG; &#12a; &#-1; &# 65; &#65 ; &#x 41;", nullptr},
    // One pass: what a reference gives is never read again, and an "&" that starts none stays.
    {"&amp;lt; &amp;amp; &amp;#233;", "&lt; &amp; &#233;"},
    {"&&eacute; &&&; &a&#&#233;&", "&é &&&; &a&#é&"},
    {"&#233;; &eacute;&egrave; a;b &;", "é; éè a;b &;"},
    {"&a b; &é; &e\u0301; &#2a3; AT&T; R&D;", nullptr},
    {"a⏎&eacute;⏎b⇥&lt;", "a⏎é⏎b⇥<"},
    {"no ampersand at all", nullptr},
    {"", nullptr},
};

// The notation's marks (⏎ ␣ ⇥) as their bytes, in UTF-8.
std::string Utf8Of(const char* notation) {
    std::string utf8 = notation;
    for (const auto& [mark, bytes] : {std::pair<std::string, std::string>{"⏎", "\r\n"}, {"⇥", "\t"}})
        for (std::size_t at; (at = utf8.find(mark)) != std::string::npos;) utf8.replace(at, mark.size(), bytes);
    return utf8;
}

TEST_P(DecodeHtmlEntitiesAtLevel, FollowsTheRules) {
    for (const DecodingCase& c : kDecodingCases) {
        const std::string input = Utf8Of(c.input), expected = Utf8Of(c.output ? c.output : c.input);
        const bool foreign = U8(expected).IsWide();
        // Alone; long enough for the block-wise path; and on wide units (a foreign letter at
        // the end), which take no block-wise path.
        const Text alone = DecodeHtmlEntities(U8(input));
        EXPECT_EQ(alone.ToUtf8(), expected) << input;
        EXPECT_EQ(alone.IsWide(), foreign) << input;
        const std::string pad(140, '.');
        EXPECT_EQ(DecodeHtmlEntities(U8(pad + input + pad)).ToUtf8(), pad + expected + pad) << input;
        EXPECT_EQ(DecodeHtmlEntities(U8(input + "\u0142")).ToUtf8(), expected + "\u0142") << input;
    }
}

TEST_P(DecodeHtmlEntitiesAtLevel, BlockWisePathAgreesWithTheUnitWiseOne) {
    // Every case, every form of the table and near misses at every offset of a block, far
    // enough from the end for the block-wise path, against the wide units' path.
    std::string sample = "&a b; &#2a3; &&eacute; &eacute &lt;&gt; &; &#; &#0233; &frac14;x &FRAC14; &#1234567; "
                         "&#12345678; &lt;&#x3c;&fjlig;&#x9;&NonBreakingSpace;&DiacriticalAcute;&UnderBar;&eacute;&";
    for (const TMyType& row : EntityTable) sample += std::string(row.DecimalForm) + row.NamedForm + " ";
    for (const DecodingCase& c : kDecodingCases)
        if (!U8(c.output ? c.output : c.input).IsWide()) sample += Bytes(c.input);
    for (std::size_t offset = 0; offset < 70; ++offset) {
        for (const std::string& text : {std::string(offset, 'x') + sample + std::string(offset, '&'),
                                        std::string(offset, '&') + sample + std::string(offset, ';')}) {
            const std::string wide = DecodeHtmlEntities(U8(Text::FromCp1252(text).ToUtf8() + "\u263A")).ToUtf8();
            const Text narrow = DecodeHtmlEntities(Text::FromCp1252(text));
            ASSERT_FALSE(narrow.IsWide());
            EXPECT_EQ(Show(narrow.Bytes()), Show(U8(wide.substr(0, wide.size() - 3)).Bytes())) << offset;
        }
    }
}

TEST_P(DecodeHtmlEntitiesAtLevel, DecodesEveryHtmlName) {
    // Each name of the list, alone and amid text, as its characters; without its ";" it stays.
    // The no-break space keeps the table's plain space.
    struct Name {
        const char* name;
        char32_t first, second;
    };
    static const Name kNames[] = {
#define TES_HTML_NAME(name, first, second) {name, first, second},
#include "HtmlNames.inc"
#undef TES_HTML_NAME
    };
    ASSERT_EQ(std::size(kNames), 2125u);
    for (const Name& name : kNames) {
        std::string expected;
        AppendCodePoint(std::string_view(name.name) == "nbsp" ? U' ' : name.first, expected);
        if (name.second) AppendCodePoint(name.second, expected);
        const std::string reference = "&" + std::string(name.name) + ";";
        EXPECT_EQ(DecodeHtmlEntities(U8(reference)).ToUtf8(), expected) << reference;
        const std::string around(100, 'x');
        EXPECT_EQ(DecodeHtmlEntities(U8(around + reference + around + reference.substr(0, reference.size() - 1) + around)).ToUtf8(),
                  around + expected + around + reference.substr(0, reference.size() - 1) + around)
            << reference;
    }
}

TEST_P(DecodeHtmlEntitiesAtLevel, WidensTheTextAtTheFirstForeignCharacter) {
    // The operation: the text turns wide at the first reference that needs it.
    const Text text = DecodeHtmlEntities(T("caf&eacute; &#x17A; &eacute;t&eacute;"));
    EXPECT_TRUE(text.IsWide());
    EXPECT_EQ(text.ToUtf8(), "café ź été");
    // The decoding on Windows-1252 bytes stops right before that reference, having decoded all
    // that came before it, in place or into a separate buffer, near the start or far into a
    // long text.
    for (const std::string& before : {Bytes("caf&eacute;␣"), std::string(300, '.') + Bytes("caf&eacute;&amp;␣")}) {
        std::string decodedBefore = before;
        decodedBefore.replace(decodedBefore.find("&eacute;"), 8, "\xE9");
        if (decodedBefore.find("&amp;") != std::string::npos) decodedBefore.replace(decodedBefore.find("&amp;"), 5, "&");
        const std::string input = before + "&#x17A; &eacute;t&eacute;" + std::string(200, '.');
        for (const bool inPlace : {true, false}) {
            std::string buffer = input, separate(input.size(), '\0');
            char* out = inPlace ? buffer.data() : separate.data();
            const Decoded done = DecodeHtmlEntities(std::string_view(buffer), out);
            EXPECT_EQ(done.read, before.size());
            ASSERT_EQ(done.written, decodedBefore.size());
            EXPECT_EQ(Show(std::string_view(out, done.written)), Show(decodedBefore));
        }
    }
    // A name of two characters, the second of them foreign, stops the decoding too.
    const Decoded done = DecodeHtmlEntities(std::string_view("a&lt;&nvlt;b"), std::string(12, '\0').data());
    EXPECT_EQ(done.read, 5u);
    EXPECT_EQ(DecodeHtmlEntities(T("a&lt;&nvlt;b")).ToUtf8(), "a<<\u20D2b");
}

TEST_P(DecodeHtmlEntitiesAtLevel, DecodesAnHtmlMail) {
    const std::string html =
        "<p>Bonjour Fran&ccedil;ois,</p>\r\n"
        "<p>Merci pour l&#8217;invitation &agrave; la r&eacute;union du 3&nbsp;mars&nbsp;: c&#39;est "
        "not&eacute;. Le budget (&lt;&nbsp;2&#x202F;000&nbsp;&euro;) &amp; le devis sont "
        "&laquo;&nbsp;raisonnables&nbsp;&raquo;&hellip;</p>\r\n"
        "<p>&Agrave; bient&ocirc;t, &#x141;ukasz &mdash; &#169; AT&T; R&D; 5 &lt 6 &#xZZ; &#12345678901; "
        "&Eacute;COLE &ECOLE; &oelig;uvre &#156;uvre</p>\r\n";
    const std::string expected =
        "<p>Bonjour François,</p>\r\n"
        "<p>Merci pour l’invitation à la réunion du 3 mars : c'est "
        "noté. Le budget (< 2\u202F000 €) & le devis sont "
        "« raisonnables »…</p>\r\n"
        "<p>À bientôt, Łukasz — © AT&T; R&D; 5 &lt 6 &#xZZ; &#12345678901; "
        "ÉCOLE &ECOLE; œuvre œuvre</p>\r\n";
    EXPECT_EQ(DecodeHtmlEntities(U8(html)).ToUtf8(), expected);
    EXPECT_EQ(RunOperation(Operation::DecodeHtmlEntities, U8(html + html), {}).ToUtf8(), expected + expected);
}

TEST_P(DecodeHtmlEntitiesAtLevel, DecodesLongTextsWholeAndInLinearTime) {
    // One line far longer than the scanner's buffer.
    std::string line, expected;
    while (line.size() < 3 * ScanBufferSize) {
        line += "caf&eacute; ";
        expected += "caf\xE9 ";
    }
    EXPECT_TRUE(DecodeHtmlEntities(Text::FromCp1252(line)).Bytes() == expected);
    // A NUL is a character like any other.
    EXPECT_TRUE(DecodeHtmlEntities(Text::FromCp1252(std::string("a\0&eacute;", 10))).Bytes() == std::string("a\0\xE9", 3));
    EXPECT_EQ(DecodeHtmlEntities(U8("\u2192&eacute;&\u0142;&#233;\u4e2d")).ToUtf8(), "\u2192\u00e9&\u0142;\u00e9\u4e2d");
    EXPECT_EQ(RunOperation(Operation::DecodeHtmlEntities, T("&eacute;"), {}).Bytes(), "\xE9");
    // Long runs that start no reference: each "&" looks no further than the longest name.
    for (const std::string& run : {"&" + std::string(4 << 20, 'a'), std::string(4 << 20, '&'), "&#" + std::string(4 << 20, '1'),
                                   std::string(1 << 20, '&') + std::string(1 << 20, 'x') + ";"}) {
        EXPECT_TRUE(DecodeHtmlEntities(Text::FromCp1252(run)).Bytes() == run);
    }
}

}  // namespace
}  // namespace tes::test
