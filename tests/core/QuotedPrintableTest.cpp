// Quoted-printable decoding of the mail that people receive: UTF-8 bodies as webmail and
// desktop programs encode them, Windows-1252 bodies, mixed texts, and header lines with encoded
// words. Inputs are in the tables' notation (Notation.h): ⏎ is CR LF, ␣ a space; expected
// results are UTF-8. Every case runs at every processor level, on Windows-1252 bytes and again
// on wide units (with a foreign character after it).
#include <gtest/gtest.h>

#include "AtEachLevel.h"
#include "Notation.h"
#include "Operations.h"

namespace tes::test {
namespace {

struct Case {
    const char* what;
    const char* input;
    const char* expected;  // UTF-8
    bool wide = false;     // the result holds a character that Windows-1252 lacks
};

const Case kCases[] = {
    // UTF-8 bodies.
    {"webmail body", "Bonjour␣C=C3=A9line,␣l'ann=C3=A9e␣prochaine␣=E2=80=94␣12␣500␣=E2=82=AC␣au␣total.",
     "Bonjour C\u00e9line, l'ann\u00e9e prochaine \u2014 12 500 \u20ac au total."},
    {"soft breaks inside a letter's codes", "r=C3=\u23CE=A9union␣l=E2=80=\u23CE=99=\u23CE=C3=A9t=C3=A9",
     "r\u00e9union l\u2019\u00e9t\u00e9"},
    {"letters beyond Windows-1252", "=C5=81=C3=B3d=C5=BA␣=F0=9F=98=80␣=E4=B8=AD", "\u0141\u00f3d\u017a \U0001F600 \u4e2d",
     true},
    {"codes below 128 in a UTF-8 body", "a=3Db␣=C3=A9=20=C3=A8", "a=b \u00e9 \u00e8"},
    {"C1 characters that Windows-1252 holds", "=C2=81=C2=9D=C3=A9", "\u0081\u009d\u00e9"},
    // Windows-1252 bodies, and texts whose codes are not all UTF-8.
    {"Windows-1252 body", "r=E9union␣=E0␣14␣h,␣l=92=E9t=E9␣=80␣=85", "r\u00e9union \u00e0 14 h, l\u2019\u00e9t\u00e9 \u20ac \u2026"},
    {"one lone code makes the text Windows-1252", "C=C3=A9line␣caf=E9", "C\u00c3\u00a9line caf\u00e9"},
    {"a sequence cut by text", "=C3x=A9", "\u00c3x\u00a9"},
    {"a sequence cut by a line end", "=C3\u23CE=A9", "\u00c3\r\n\u00a9"},
    {"overlong form", "=C0=80=C3=A9", "\u00c0\u20ac\u00c3\u00a9"},
    {"surrogate", "=ED=A0=80", "\u00ed\u00a0\u20ac"},
    {"past U+10FFFF", "=F4=90=80=80", "\u00f4\u0090\u20ac\u20ac"},
    {"no sequence at all", "a=3Db=20c", "a=b c"},
    {"=00 and bad codes stay", "=00␣=G1␣=4␣=C3=A9", "=00 =G1 =4 \u00e9"},
    // Header lines with encoded words.
    {"Q word", "Subject:␣=?UTF-8?Q?R=C3=A9union_de_mardi?=", "Subject: R\u00e9union de mardi"},
    {"B word", "From:␣=?iso-8859-1?B?Suly9G1l?=␣<j@example.org>", "From: J\u00e9r\u00f4me <j@example.org>"},
    {"adjacent words join", "=?utf-8?q?caf=C3=A9?=␣␣=?UTF-8?B?IGNyw6htZQ==?=", "caf\u00e9 cr\u00e8me"},
    {"a folded header joins", "Subject:␣=?UTF-8?Q?caf=C3=A9?=\u23CE␣=?UTF-8?Q?_cr=C3=A8me?=", "Subject: caf\u00e9 cr\u00e8me"},
    {"text between words stays", "=?UTF-8?Q?a?=␣et␣=?UTF-8?Q?b?=", "a et b"},
    {"ISO-8859-15 and a language", "=?ISO-8859-15?Q?=A4_=BD?=␣=?utf-8*fr?Q?=C3=A0?=", "\u20ac \u0153\u00e0"},
    {"Windows-1252 and US-ASCII", "=?windows-1252?Q?=93x=94?=␣=?us-ascii?Q?plain?=", "\u201cx\u201dplain"},
    {"a word beyond Windows-1252", "=?UTF-8?B?xYHDs2TFug==?=", "\u0141\u00f3d\u017a", true},
    {"other charsets stay, codes and all", "=?koi8-r?Q?=F0=D2?=␣=?UTF-8?Q?a?=", "=?koi8-r?Q?=F0=D2?= a"},
    {"broken words stay", "=?UTF-8?Q?=C3?=␣=?UTF-8?B?w6?=␣=?us-ascii?Q?=E9?=␣=?UTF-8?Q?a=00?=",
     "=?UTF-8?Q?=C3?= =?UTF-8?B?w6?= =?us-ascii?Q?=E9?= =?UTF-8?Q?a=00?="},
    {"not a word", "=?UTF-8?Q?a␣b?=␣=?=?", "=?UTF-8?Q?a b?= =?=?"},
    {"a word's codes do not count", "=?UTF-8?Q?=C3=A9?=␣caf=E9", "\u00e9 caf\u00e9"},
    {"words in a UTF-8 body", "=?iso-8859-1?Q?=E9?=␣r=C3=A9union", "\u00e9 r\u00e9union"},
    // Accented letters already in the text, beside the codes.
    {"a letter as such beside UTF-8 codes", "d\u00e9j\u00e0␣r=C3=A9union", "d\u00e9j\u00e0 r\u00e9union"},
};

class QuotedPrintableMail : public AtLevel<std::tuple<Case, Level>> {};
INSTANTIATE_TEST_SUITE_P(Cases, QuotedPrintableMail, testing::Combine(testing::ValuesIn(kCases), testing::ValuesIn(kLevels)),
                         [](const auto& param) {
                             return std::to_string(param.index / std::size(kLevels)) + "_" +
                                    LevelName(std::get<1>(param.param));
                         });

TEST_P(QuotedPrintableMail, DecodesAsTheMailMeansIt) {
    const Case& c = std::get<0>(GetParam());
    const std::string input = Bytes(c.input);
    const Text result = DecodeQuotedPrintable(Text::FromCp1252(input));
    EXPECT_EQ(result.ToUtf8(), c.expected) << c.what;
    EXPECT_EQ(result.IsWide(), c.wide) << c.what;

    // The same on wide units: a foreign character after the text changes nothing else.
    const Text wide = DecodeQuotedPrintable(U8(Text::FromCp1252(input).ToUtf8() + "\u263A"));
    EXPECT_EQ(wide.ToUtf8(), std::string(c.expected) + "\u263A") << c.what;

    // The custom chain decodes alike.
    OperationSet chain{};
    chain[static_cast<std::size_t>(Operation::RemoveQuoteMarks) - 1] = true;
    chain[static_cast<std::size_t>(Operation::DecodeQuotedPrintable) - 1] = true;
    EXPECT_EQ(RunChain(chain, Text::FromCp1252(input), {}).ToUtf8(), c.expected) << c.what;
}

TEST(QuotedPrintable, WidensALongTextWhereItsFirstForeignLetterIs) {
    // A long UTF-8 body, Windows-1252 letters first and one beyond it far on, in every block
    // alignment: what was decoded before the widening stays right.
    for (std::size_t offset = 0; offset < 20; ++offset) {
        std::string body(offset, 'x');
        std::string expected = body;
        for (int k = 0; k < 200; ++k) {
            body += "caf=C3=A9=\r\n ";
            expected += "caf\u00e9 ";
        }
        body += "=C5=82=C3=A8";
        expected += "\u0142\u00e8";
        const Text result = DecodeQuotedPrintable(Text::FromCp1252(body));
        EXPECT_TRUE(result.IsWide());
        EXPECT_EQ(result.ToUtf8(), expected) << offset;
    }
}

}  // namespace
}  // namespace tes::test
