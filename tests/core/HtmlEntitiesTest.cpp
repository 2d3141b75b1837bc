// The one-pass decoding of HTML character references, at every processor level.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "AtEachLevel.h"
#include "ChunkedScanner.h"
#include "HtmlEntities.h"
#include "Notation.h"
#include "Operations.h"
#include "Text.h"

namespace tes::test {
namespace {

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
    for (const EntityRow& row : kEntityTable) sample += std::string(row.decimalForm) + row.namedForm + " ";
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
    // One line far longer than the chunked scanner's buffer.
    std::string line, expected;
    while (line.size() < 3 * reference::kScanBufferSize) {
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
