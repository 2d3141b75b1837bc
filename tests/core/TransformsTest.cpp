// The transformations on the examples of their contracts, in the tables' notation
// (Notation.h). Every case also runs on wide units, with a foreign character put at the end
// of the input, where it must come out at the end of the result and change nothing else; and
// every case whose line ends are all CR LF runs again with LF line ends, where it must give the
// same result with LF line ends. The tables and the comparisons of the block-wise paths run at
// every processor level.
#include <gtest/gtest.h>

#include "AtEachLevel.h"
#include "Notation.h"
#include "Operations.h"
#include "Transforms.h"

namespace tes::test {
namespace {

enum class Kind { Add, Remove, Join, Soft, QuotedPrintable, Strip, Fill, Reformat };

struct Case {
    Kind kind;
    const char* input;
    const char* output;  // nullptr: unchanged
    int width = 10;
    const char* symbol = "> ";
    bool twin = true;  // false where a decoding writes CR LF of its own
};

// Whether every CR is followed by an LF and every LF preceded by a CR.
bool AllCrLf(const std::string& s) {
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] == '\r' && (k + 1 == s.size() || s[k + 1] != '\n')) return false;
        if (s[k] == '\n' && (k == 0 || s[k - 1] != '\r')) return false;
    }
    return true;
}

// The text with every CR LF written LF.
std::string LfOf(std::string_view s) {
    std::string out;
    for (std::size_t k = 0; k < s.size(); ++k)
        if (!(s[k] == '\r' && k + 1 < s.size() && s[k + 1] == '\n')) out += s[k];
    return out;
}

Text Apply(const Case& c, Text input) {
    Options options;
    options.LineWidth = c.width;
    options.QuoteSymbol = T(c.symbol);
    switch (c.kind) {
    case Kind::Add: return RunOperation(Operation::AddQuoteMarks, std::move(input), options);
    case Kind::Remove: return RunOperation(Operation::RemoveQuoteMarks, std::move(input), options);
    case Kind::Join: return JoinLines(std::move(input));
    case Kind::Soft: return RunOperation(Operation::RemoveSoftBreaks, std::move(input), options);
    case Kind::QuotedPrintable: return RunOperation(Operation::DecodeQuotedPrintable, std::move(input), options);
    case Kind::Strip: return RunOperation(Operation::StripEightBit, std::move(input), options);
    case Kind::Fill: return FillLines(input, c.width, FirstLineEnd(input));
    case Kind::Reformat: return RunOperation(Operation::ReformatParagraphs, std::move(input), options);
    }
    return input;
}

class TransformTable : public AtLevel<std::tuple<Case, Level>> {};

TEST_P(TransformTable, GivesTheExpectedBytes) {
    const Case& c = std::get<0>(GetParam());
    const std::string input = Bytes(c.input);
    const std::string expected = c.output ? Bytes(c.output) : input;
    const Text result = Apply(c, Text::FromCp1252(input));
    ASSERT_FALSE(result.IsWide());
    EXPECT_EQ(Show(result.Bytes()), Show(expected)) << "input: " << Show(input);

    // The LF twin: every CR LF written LF, in the input and in the result, when the input has
    // line ends and all of them are CR LF, and the result's CR LF all come from them.
    if (c.twin && input.find("\r\n") != std::string::npos && AllCrLf(input)) {
        const Text twin = Apply(c, Text::FromCp1252(LfOf(input)));
        EXPECT_EQ(Show(twin.Bytes()), Show(LfOf(expected))) << "LF twin of input: " << Show(input);
    }

    // The same with a foreign character (U+263A) after the input, on wide units. A trailing
    // line end would change meaning once something follows it, so only texts without one.
    if (!input.empty() && input.back() == '\n') return;
    if (c.kind == Kind::Fill || c.kind == Kind::Reformat) return;  // one more column
    const Text wide = Apply(c, U8(Text::FromCp1252(input).ToUtf8() + "\u263A"));
    EXPECT_EQ(wide.ToUtf8(), Text::FromCp1252(expected).ToUtf8() + "\u263A") << "input: " << Show(input);
}

const Case kQuoteCases[] = {
    {Kind::Add, "", ">␣"},
    {Kind::Add, "a", ">␣a"},
    {Kind::Add, "a⏎b", ">␣a⏎>␣b"},
    {Kind::Add, "a⏎", ">␣a⏎>␣"},
    {Kind::Add, "a⏎⏎b", ">␣a⏎>␣⏎>␣b"},
    {Kind::Add, ">␣a", ">␣>␣a"},
    {Kind::Add, "a\nb", ">␣a\n>␣b"},
    {Kind::Add, "a\rb", ">␣a\rb"},
    {Kind::Add, "a⏎b", ">>a⏎>>b", 10, ">>"},
    {Kind::Add, "a⏎b", nullptr, 10, ""},
    {Kind::Add, "é⏎€", "»␣é⏎»␣€", 10, "» "},
    {Kind::Remove, ">␣a⏎>␣b", "a⏎b"},
    {Kind::Remove, ">a⏎>b", "a⏎b"},
    {Kind::Remove, ">>␣a", "a"},
    {Kind::Remove, ">␣>␣a", "a"},
    {Kind::Remove, ">>>␣a", "a"},
    {Kind::Remove, ">␣>>␣a", "a"},
    {Kind::Remove, "a⏎>␣>␣>␣b", "a⏎b"},
    {Kind::Remove, ">␣␣a", "␣a"},
    {Kind::Remove, "␣>␣a", "␣a"},
    {Kind::Remove, "␣>>␣>␣a", "␣a"},
    {Kind::Remove, "a⏎␣>␣b", nullptr},
    {Kind::Remove, "a\n>␣b\n>>␣c", "a\nb\nc"},
    {Kind::Remove, ">␣a⏎>␣b\n>␣c", "a⏎b\nc"},
    {Kind::Remove, "a\r>␣b", nullptr},
    // A ">" inside a line is never a quote mark.
    {Kind::Remove, "a␣>␣b", nullptr},
    {Kind::Remove, "a->b", nullptr},
    {Kind::Remove, "a␣>>␣b", nullptr},
    {Kind::Remove, "a␣>␣>␣b", nullptr},
    {Kind::Remove, "a->>b", nullptr},
    {Kind::Remove, "x>y␣est␣vrai", nullptr},
    {Kind::Remove, ">␣echo␣\"export␣PATH\"␣>>␣~/.bashrc⏎>␣x␣>␣y", "echo␣\"export␣PATH\"␣>>␣~/.bashrc⏎x␣>␣y"},
    {Kind::Remove, "std::vector<std::vector<int>>␣v;␣x␣=␣a␣>>␣2;", nullptr},
    {Kind::Remove, ">␣>>␣a␣>>␣b", "a␣>>␣b"},
    {Kind::Remove, ">", ""},
    {Kind::Remove, "a⏎>⏎>␣b", "a⏎⏎b"},
    {Kind::Remove, "#␣a⏎#␣b", nullptr},
    {Kind::Remove, "", ""},
    {Kind::Remove, "é⏎>␣à>>␣€", "é⏎à>>␣€"},
};
INSTANTIATE_TEST_SUITE_P(QuoteMarks, TransformTable, testing::Combine(testing::ValuesIn(kQuoteCases), testing::ValuesIn(kLevels)),
                         CaseAtLevelName<Case>);

const Case kLineBreakCases[] = {
    {Kind::Join, "a⏎b", "a␣b"},
    {Kind::Join, "a␣⏎b", "a␣b"},
    {Kind::Join, "a␣␣⏎␣␣b", "a␣␣␣␣b"},
    {Kind::Join, "a⇥⏎b", "a⇥␣b"},
    {Kind::Join, "a⏎␣␣⏎b", "a␣␣␣b"},
    {Kind::Join, "a⏎⏎b", "a⏎⏎b"},
    {Kind::Join, "a⏎⏎⏎⏎b", "a⏎⏎b"},
    {Kind::Join, "a⏎⏎X⏎b", "a⏎⏎X␣b"},
    {Kind::Join, "⏎b", "b"},
    {Kind::Join, "⏎⏎b", "⏎⏎b"},
    {Kind::Join, "a⏎", "a␣"},
    {Kind::Join, "a⏎⏎⏎", "a⏎⏎"},
    {Kind::Join, "a\rb\nc", "a\rb␣c"},
    {Kind::Join, "a\r\r\nb", "a\r␣b"},
    {Kind::Join, "a\r\rb", nullptr},
    // Mixed line ends: the first two of a run stay as they came.
    {Kind::Join, "a\n\r\n\nb", "a\n⏎b"},
    {Kind::Join, "a⏎\nb⏎c", "a⏎\nb␣c"},
    {Kind::Join, "", ""},
    {Kind::Soft, "ab=⏎cd", "abcd"},
    {Kind::Soft, "ab=␣⏎cd", nullptr},
    {Kind::Soft, "caf=E9=⏎s", "caf=E9s"},
    {Kind::Soft, "==⏎x", "=x"},
    {Kind::Soft, "=⏎=⏎x", "x"},
    {Kind::Soft, "a=⏎⏎b", "a⏎b"},
    {Kind::Soft, "a=\nb", "ab"},
    {Kind::Soft, "a=\rb", nullptr},
    {Kind::Soft, "a=\r=\n=⏎b", "a=\rb"},
    // A soft break in a quoted line takes the next line's run when it is the same.
    {Kind::Soft, ">␣de␣l'=⏎>␣ann=E9e", ">␣de␣l'ann=E9e"},
    {Kind::Soft, ">␣>␣a=⏎>␣>␣b", ">␣>␣ab"},
    {Kind::Soft, ">␣a=⏎>␣b=⏎>␣c", ">␣abc"},
    {Kind::Soft, ">␣a=\n>␣b=⏎>␣c", ">␣abc"},
    {Kind::Soft, ">a=⏎>b", ">ab"},
    {Kind::Soft, ">␣a=⏎>>␣b", ">␣a>>␣b"},
    {Kind::Soft, ">␣a=⏎>␣>␣b", ">␣a>␣>␣b"},
    {Kind::Soft, ">␣a=⏎>b", ">␣a>b"},
    {Kind::Soft, ">␣a=⏎␣b", ">␣a␣b"},
    {Kind::Soft, "a=⏎>␣b", "a>␣b"},
    {Kind::Soft, ">␣a=⏎>>␣b=⏎>>␣c", ">␣a>>␣bc"},
    {Kind::Soft, "x⏎>␣a=⏎>␣b", "x⏎>␣ab"},
    {Kind::Soft, "␣>␣a=⏎>␣b", "␣>␣ab"},
    {Kind::Soft, "x␣>␣a=⏎>␣b", "x␣>␣a>␣b"},
    {Kind::Soft, "a=", nullptr},
    {Kind::Soft, "", ""},
};
INSTANTIATE_TEST_SUITE_P(LineBreaks, TransformTable, testing::Combine(testing::ValuesIn(kLineBreakCases), testing::ValuesIn(kLevels)),
                         CaseAtLevelName<Case>);

const Case kQuotedPrintableCases[] = {
    {Kind::QuotedPrintable, "caf=E9", "café"},
    {Kind::QuotedPrintable, "caf=e9", "café"},
    {Kind::QuotedPrintable, "a=⏎b", "ab"},
    {Kind::QuotedPrintable, "a=␣⏎b", nullptr},
    {Kind::QuotedPrintable, "a=\nb", "ab"},
    {Kind::QuotedPrintable, ">␣de␣l'=⏎>␣ann=E9e", ">␣de␣l'année"},
    {Kind::QuotedPrintable, ">␣>␣r=C3=⏎>␣>␣=A9union", ">␣>␣réunion"},
    {Kind::QuotedPrintable, ">␣a=⏎>>␣=E9", ">␣a>>␣é"},
    {Kind::QuotedPrintable, ">␣a=⏎>␣=3E␣b", ">␣a>␣b"},
    {Kind::QuotedPrintable, "=3D41", "=41"},
    {Kind::QuotedPrintable, "==41", "=A"},
    {Kind::QuotedPrintable, "=4=41", "=4A"},
    {Kind::QuotedPrintable, "=G1", nullptr},
    {Kind::QuotedPrintable, "=1G", nullptr},
    {Kind::QuotedPrintable, "=00", nullptr},
    {Kind::QuotedPrintable, "=01", "\x01"},
    {Kind::QuotedPrintable, "=20", "␣"},
    {Kind::QuotedPrintable, "=0D=0A", "⏎"},
    {Kind::QuotedPrintable, "a⏎=0D=0A", "a⏎⏎", 10, "> ", false},
    {Kind::QuotedPrintable, "=C3=A9␣=E9", "Ã©␣é"},  // a lone code: the text is Windows-1252
    {Kind::QuotedPrintable, "=81=8d=FF", "\u0081\u008Dÿ"},
    {Kind::QuotedPrintable, "x=⏎=⏎y", "xy"},
    {Kind::QuotedPrintable, "=\r=⏎", "=\r"},
    {Kind::QuotedPrintable, "abc=", nullptr},
    {Kind::QuotedPrintable, "abc=4", nullptr},
    {Kind::QuotedPrintable, "=é9", nullptr},
    {Kind::QuotedPrintable, "", ""},
};
INSTANTIATE_TEST_SUITE_P(QuotedPrintable, TransformTable, testing::Combine(testing::ValuesIn(kQuotedPrintableCases), testing::ValuesIn(kLevels)),
                         CaseAtLevelName<Case>);

const Case kEightBitCases[] = {
    {Kind::Strip, "Élève à l'école", "Eleve a l'ecole"},
    {Kind::Strip, "« Ça coûte 5 € »", "< Ca coute 5 € >"},
    {Kind::Strip, "Œuvre, naïve, Ÿ", "Œuvre, naive, Ÿ"},
    {Kind::Strip, "Straße, Æther, Øre", "Stra_e, _ther, _re"},
    {Kind::Strip, "3 × 4 ÷ 2 ½", "3 _ 4 : 2 _"},
    {Kind::Strip, "© ® ™", "_ _ ™"},
    {Kind::Strip, "ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöùúûüýÿ",
     "AAAAAACEEEEIIIINOOOOOUUUUYaaaaaaceeeeiiiinooooouuuuyy"},
    {Kind::Strip, "ƒ¡¢£¤¥¦§¨ª¬¯°±²³´µ¶·¸¹º¼½¾¿ÆÐ×ØÞßæðøþ", "______|______________________________"},
    {Kind::Strip, "\u0081‚„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ\u00A0\u00AD", nullptr},
    {Kind::Strip, "plain 7-bit text, ~!@#$%^&*()", nullptr},
    {Kind::Strip, "", ""},
};
INSTANTIATE_TEST_SUITE_P(EightBit, TransformTable, testing::Combine(testing::ValuesIn(kEightBitCases), testing::ValuesIn(kLevels)),
                         CaseAtLevelName<Case>);

const Case kFillCases[] = {
    {Kind::Fill, "aaaa␣bbbb␣cccc␣dddd", "aaaa␣bbbb⏎cccc␣dddd"},
    {Kind::Fill, "aaaa␣bbbbb␣cccc", "aaaa␣bbbbb⏎cccc"},
    {Kind::Fill, "aaaaaaaaaa␣bbb", "aaaaaaaaaa⏎bbb"},
    {Kind::Fill, "a␣b␣c␣d␣e␣f␣g␣h␣i␣j␣k␣l", "a␣b␣c␣d␣e⏎f␣g␣h␣i␣j⏎k␣l"},
    {Kind::Fill, "aaaa␣␣bbbbbbb", "aaaa␣⏎bbbbbbb"},
    {Kind::Fill, "aaaaaaaaa␣␣bbb", "aaaaaaaaa␣⏎bbb"},
    {Kind::Fill, "aaaaaaaaaa␣␣bbb", "aaaaaaaaaa⏎␣bbb"},
    {Kind::Fill, "aaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaa⏎aaaaaaaaaa⏎aaaaa"},
    {Kind::Fill, "abcdefghijklmnopqrstuvwxy␣z", "abcdefghij⏎klmnopqrst⏎uvwxy␣z"},
    {Kind::Fill, "␣aaaaaaaaaaaaa", "␣aaaaaaaaa⏎aaaa"},
    {Kind::Fill, "aaa⇥bbbbbbbbbb", "aaa⇥bbbbbb⏎bbbb"},
    {Kind::Fill, "abcdefghij⏎x", nullptr},
    {Kind::Fill, "abcdefghij␣", "abcdefghij⏎"},
    {Kind::Fill, "ab⏎⏎cd", nullptr},
    {Kind::Fill, "éèàùç␣êëîïô␣û", "éèàùç⏎êëîïô␣û"},
    {Kind::Fill, "abc␣def", "abc⏎def", 3},
    {Kind::Fill, "abcd", "a⏎b⏎c⏎d", 1},
    {Kind::Fill, "", ""},
    // Breaks take the form of the text's first line end; the line ends of the text stay as they
    // came.
    {Kind::Fill, "aaaa␣bbbb␣cccc\nx⏎y", "aaaa␣bbbb\ncccc\nx⏎y"},
    {Kind::Fill, "aaaa␣bbbb␣cccc⏎x\ny", "aaaa␣bbbb⏎cccc⏎x\ny"},
    {Kind::Fill, "abcdefghij\nx", nullptr},
    {Kind::Fill, "abcdefghij\r\rx", "abcdefghij⏎\r\rx"},
    {Kind::Reformat, "a\nb⏎⏎cccc␣dddd␣eeee", "a␣b⏎⏎cccc␣dddd\neeee"},
    {Kind::Reformat, "aaaa⏎bbbb␣cccc⏎dddd⏎⏎eeee", "aaaa␣bbbb⏎cccc␣dddd⏎⏎eeee"},
    {Kind::Reformat, ">␣aaaa⏎>␣bbbb", "aaaa␣bbbb"},
    {Kind::Reformat, "abc⏎", "abc␣"},
    {Kind::Reformat, "", ""},
};
INSTANTIATE_TEST_SUITE_P(Reformat, TransformTable, testing::Combine(testing::ValuesIn(kFillCases), testing::ValuesIn(kLevels)),
                         CaseAtLevelName<Case>);

class StripEightBitAtLevel : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, StripEightBitAtLevel, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(StripEightBitAtLevel, MapsEveryByteAlikeAtAnyPlaceInALongText) {
    // Long enough for the block-wise paths, with every byte at every offset within a block;
    // and the same on wide units, which a foreign letter at the end makes.
    std::string text;
    for (int round = 0; round < 40; ++round)
        for (int b = 1; b < 256; ++b) text += static_cast<char>((b + round * 7) % 255 + 1);
    std::string expected;
    for (char c : text) expected += StripEightBit(Text::FromCp1252(std::string(1, c))).Bytes();
    const Text result = StripEightBit(Text::FromCp1252(text));
    EXPECT_TRUE(result.Bytes() == expected);
    for (std::size_t from : {1u, 3u, 17u, 31u}) {  // unaligned starts
        EXPECT_TRUE(StripEightBit(Text::FromCp1252(text.substr(from))).Bytes() == expected.substr(from));
    }
    const Text fromWide = StripEightBit(U8(Text::FromCp1252(text).ToUtf8() + "\u0142"));
    ASSERT_FALSE(fromWide.IsWide());
    EXPECT_TRUE(fromWide.Bytes() == expected + "l");
}

// The operation on wide units, which take no block-wise path: a foreign character appended, then
// taken off again.
std::string OnWideUnits(Text (*operation)(Text), const std::string& bytes) {
    const std::string utf8 = operation(U8(Text::FromCp1252(bytes).ToUtf8() + "\u263A")).ToUtf8();
    return std::string(U8(utf8.substr(0, utf8.size() - 3)).Bytes());
}

class DecodeQuotedPrintableAtLevel : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, DecodeQuotedPrintableAtLevel, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(DecodeQuotedPrintableAtLevel, BlockWisePathsAgreeWithTheUnitWiseOnes) {
    // Codes and breaks at every offset of a block, straddling blocks and ending the text.
    const std::string sample =
        Bytes("caf=E9=⏎=3D41==41=00=e9=G1=␣⏎=\r=⏎x=C3=A9=⏎=⏎=\n>␣a=\n>␣b=⏎>>␣c=⏎>>␣=E9=\n␣=");
    for (std::size_t offset = 0; offset < 40; ++offset) {
        for (const std::string& text : {std::string(offset, 'x') + sample, sample + std::string(offset, 'y')}) {
            EXPECT_EQ(Show(DecodeQuotedPrintable(Text::FromCp1252(text)).Bytes()),
                      Show(OnWideUnits(DecodeQuotedPrintable, text)));
            EXPECT_EQ(Show(RemoveSoftBreaks(Text::FromCp1252(text)).Bytes()), Show(OnWideUnits(RemoveSoftBreaks, text)));
        }
    }
}

TEST_P(DecodeQuotedPrintableAtLevel, QuotedSoftBreaksAgreeWithTheUnitWisePathsInALongMessage) {
    // Quoted lines of every length with soft breaks, some taking the next line's run and some
    // not, runs that change from line to line, codes across them, both line ends: the blocks stop
    // and go on again many times.
    std::string text;
    const char* const runs[] = {"> ", "> > ", ">> ", ">", "", "> >> "};
    for (int k = 0; text.size() < 20000; ++k) {
        const std::string run = runs[k % 6], next = runs[(k % 11 == 0 ? k + 1 : k) % 6];
        text += run + std::string(static_cast<std::size_t>(k * 13 % 71), static_cast<char>('a' + k % 26));
        text += k % 3 == 0 ? "=C3=" : "=E9 ";
        text += k % 4 == 0 ? "=\n" : k % 7 == 0 ? "\r\n" : "=\r\n";
        text += next + (k % 3 == 0 ? "=A9" : "x") + (k % 5 == 0 ? "\n" : "\r\n");
    }
    // A soft break whose line end the last step's drops reach, at every place near the end of
    // the blocks, then a quoted one: the line after the first has no run to take.
    for (std::size_t pad = 0; pad < 80; ++pad) {
        const std::string tail = "> a" + std::string(pad, 'b') + "=E9=\ny=\n> c=\r\n> d\n";
        EXPECT_EQ(Show(DecodeQuotedPrintable(Text::FromCp1252(tail)).Bytes()), Show(OnWideUnits(DecodeQuotedPrintable, tail)));
        EXPECT_EQ(Show(RemoveSoftBreaks(Text::FromCp1252(tail)).Bytes()), Show(OnWideUnits(RemoveSoftBreaks, tail)));
    }
    for (std::size_t from : {0u, 1u, 5u, 17u}) {
        const std::string part = text.substr(from);
        EXPECT_TRUE(DecodeQuotedPrintable(Text::FromCp1252(part)).Bytes() == OnWideUnits(DecodeQuotedPrintable, part))
            << from;
        EXPECT_TRUE(RemoveSoftBreaks(Text::FromCp1252(part)).Bytes() == OnWideUnits(RemoveSoftBreaks, part)) << from;
    }
}

class RemoveQuoteMarksAtLevel : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, RemoveQuoteMarksAtLevel, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(RemoveQuoteMarksAtLevel, BlockWisePathAgreesWithTheUnitWiseOne) {
    // Marks, marks with spaces, line ends and lone ">" at every offset of a block, and at the
    // text's start.
    const std::string sample = Bytes(">␣>>␣a⏎>␣>␣b␣>␣c␣>>␣d->>e⏎␣>␣f\n>␣g\r>>⏎⏎>>>␣␣h⏎>");
    for (std::size_t offset = 0; offset < 40; ++offset) {
        for (const std::string& text : {std::string(offset, 'x') + sample, sample + std::string(offset, '>'),
                                        std::string(offset, '>') + sample, std::string(offset, ' ') + sample}) {
            EXPECT_EQ(Show(RemoveQuoteMarks(Text::FromCp1252(text)).Bytes()), Show(OnWideUnits(RemoveQuoteMarks, text)))
                << Show(text);
        }
    }
}

TEST_P(RemoveQuoteMarksAtLevel, RemoveLineBreaksInOnePassIsJoinLinesAfterRemoveQuoteMarks) {
    // Lines of marks alone between paragraphs, runs of line ends of both forms, spaces after
    // marks, lone CRs, at every offset and at the text's start.
    const std::string sample = Bytes(">␣a⏎>⏎>␣⏎>>␣b\n>\n\n>␣c␣⏎␣>␣d\r>␣e⏎⏎⏎>f\r\n>\r\r\n>␣");
    for (std::size_t offset = 0; offset < 20; ++offset) {
        for (const std::string& text : {std::string(offset, 'x') + sample, std::string(offset, ' ') + sample,
                                        std::string(offset, '>') + sample}) {
            EXPECT_EQ(Show(RemoveLineBreaks(Text::FromCp1252(text)).Bytes()),
                      Show(JoinLines(RemoveQuoteMarks(Text::FromCp1252(text))).Bytes()))
                << Show(text);
            EXPECT_EQ(Show(OnWideUnits(RemoveLineBreaks, text)), Show(JoinLines(RemoveQuoteMarks(Text::FromCp1252(text))).Bytes()))
                << Show(text);
        }
    }
}

class FillLinesAtLevel : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, FillLinesAtLevel, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(FillLinesAtLevel, BlockWiseSearchAgreesWithTheUnitWiseOne) {
    // Words of every length up to 40, single and double spaces, some line ends.
    std::string text;
    for (int k = 0; text.size() < 20000; ++k) {
        text += std::string(static_cast<std::size_t>(k * 7 % 41), static_cast<char>('a' + k % 26));
        text += k % 5 == 0 ? "  " : k % 23 == 0 ? "\r\n" : " ";
    }
    text += "\r\n";  // the foreign character below stands on a line of its own
    const Text wide = U8(Text::FromCp1252(text).ToUtf8() + "\u263A");
    for (int width : {1, 10, 16, 17, 31, 72, 253}) {
        const std::string narrow(FillLines(Text::FromCp1252(text), width, LineEnd::CrLf).Bytes());
        const std::string fromWide = FillLines(wide, width, LineEnd::CrLf).ToUtf8();
        EXPECT_TRUE(Text::FromCp1252(narrow).ToUtf8() == fromWide.substr(0, fromWide.size() - 3)) << width;
    }
}

// Fills the text a part of at most part units at a time, checking each part's room.
template <class U>
std::basic_string<U> FillInParts(std::basic_string_view<U> in, int width, std::size_t part) {
    std::basic_string<U> result;
    for (std::size_t from = 0; from < in.size();) {
        const std::size_t stop = std::min(in.size(), from + part);
        std::basic_string<U> out(FillLinesSize(stop - from + static_cast<std::size_t>(width) + 2, width), U('#'));
        std::size_t written = 0;
        const std::size_t to = FillLinesFrom(in, from, stop, width, LineEnd::CrLf, out.data(), written);
        EXPECT_TRUE(to >= stop && to <= in.size()) << "from " << from << ", stop " << stop << ", to " << to;
        EXPECT_LE(written, out.size());
        if (to < stop || written > out.size()) break;
        result.append(out.data(), written);
        from = to;
    }
    return result;
}

TEST_P(FillLinesAtLevel, FillingInPartsGivesTheWholeFilling) {
    // Long lines without a line end, words longer than the width, runs of spaces, line ends of
    // both forms and a lone CR, at every place against the parts' ends.
    std::string text;
    for (int k = 0; text.size() < 6000; ++k) {
        text += std::string(static_cast<std::size_t>(k * 11 % 47), static_cast<char>('a' + k % 26));
        text += k % 9 == 0 ? "   " : k % 31 == 0 ? "\r\n" : k % 37 == 0 ? "\n\n" : k % 41 == 0 ? "\r" : " ";
    }
    std::u32string wide;
    for (char c : text) wide += Code(c);
    wide += kForeignBase + 0x263A;
    for (int width : {1, 2, 10, 72, 253}) {
        std::string whole(FillLinesSize(text.size(), width), '\0');
        whole.resize(FillLines(std::string_view(text), width, LineEnd::CrLf, whole.data()));
        std::u32string wideWhole(FillLinesSize(wide.size(), width), U'\0');
        wideWhole.resize(FillLines(std::u32string_view(wide), width, LineEnd::CrLf, wideWhole.data()));
        for (std::size_t part : {1, 2, 3, 5, 17, 100, 4096}) {
            EXPECT_EQ(Show(FillInParts(std::string_view(text), width, part)), Show(whole)) << width << ", " << part;
            EXPECT_TRUE(FillInParts(std::u32string_view(wide), width, part) == wideWhole) << width << ", " << part;
        }
    }
}

class OperationsAtLevel : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, OperationsAtLevel, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(OperationsAtLevel, EveryOperationGivesWhatThePlainLevelGivesAtEveryOffset) {
    // Each operation's special bytes, and bytes with the high bit set, at every offset of a
    // block and of a word, straddling both and ending the text.
    const std::string sample =
        Bytes(">␣>>␣a=E9=⏎⏎⏎b␣␣⏎c&eacute;&amp&lt;=3D\r>␣é«Ça»␣d=␣⏎=\r=⏎&#233;⏎>\n>␣x=\n>␣y\n\nz");
    Options options;
    options.LineWidth = 7;
    for (int op = 1; op <= kOperationCount; ++op) {
        for (std::size_t offset = 0; offset < 40; ++offset) {
            for (const std::string& text : {std::string(offset, 'x') + sample, sample + std::string(offset, 'y'),
                                            std::string(offset, ' ') + sample + sample}) {
                const Text here = RunOperation(static_cast<Operation>(op), Text::FromCp1252(text), options);
                std::string plain;
                {
                    const ForcedLevel unitWise(Level::Plain);
                    plain = RunOperation(static_cast<Operation>(op), Text::FromCp1252(text), options).Bytes();
                }
                EXPECT_EQ(Show(here.Bytes()), Show(plain)) << "operation " << op << ", " << Show(text);
            }
        }
    }
}

TEST(HexPairValue, ReadsEitherCaseAndRejectsTheRest) {
    struct {
        char first, second;
        int value;
    } const cases[] = {{'E', '9', 233}, {'e', '9', 233}, {'0', '0', 0}, {'f', 'F', 255}, {'G', '1', 0},
                       {'1', 'g', 0},   {'0', 'A', 10},  {' ', '1', 0}, {'\0', '0', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HexPairValue(Code(c.first), Code(c.second)), c.value) << c.first << c.second;
    EXPECT_EQ(HexPairValue(kForeignBase + 'A', 'A'), 0);  // a foreign character is no digit
}

}  // namespace
}  // namespace tes::test
