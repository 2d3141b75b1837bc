// Whole texts through the operations: any length, foreign characters, the chain's order; at
// every processor level.
#include <gtest/gtest.h>

#include "AtEachLevel.h"
#include "Notation.h"
#include "Operations.h"

namespace tes::test {
namespace {

std::string Repeat(std::string_view s, std::size_t times) {
    std::string out;
    for (std::size_t k = 0; k < times; ++k) out += s;
    return out;
}

class Operations : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, Operations, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(Operations, TransformTextsOfAnyLengthWhole) {
    // Far past 32000 bytes, with the last line quoted.
    const std::string body = Repeat("> a line of quoted text =E9\r\n", 4000) + "> end";
    const Text result = RunOperation(Operation::RemoveQuoteMarks, Text::FromCp1252(body), {});
    EXPECT_EQ(result.Bytes(), Repeat("a line of quoted text =E9\r\n", 4000) + "end");
    const Text decoded = RunOperation(Operation::DecodeQuotedPrintable, result, {});
    EXPECT_EQ(decoded.Bytes(), Repeat("a line of quoted text \xE9\r\n", 4000) + "end");
    const Text quoted = RunOperation(Operation::AddQuoteMarks, Text::FromCp1252(Repeat("x\r\n", 20000)), {});
    EXPECT_EQ(quoted.Length(), 60000u + 2u * 20001u);
}

TEST_P(Operations, KeepForeignCharactersInPlace) {
    // Each operation on a text with foreign characters gives what it gives on the same text
    // with a plain letter in their place, the letters put back; but stripping eight-bit
    // characters makes the l with stroke a plain l.
    const std::string foreign[] = {"\u0142", "\u03b1", "\u2192", "\U0001F600", "\u4e2d"};
    const std::string stripped[] = {"l", "\u03b1", "\u2192", "\U0001F600", "\u4e2d"};
    const std::string message =
        "> Bonjour X,\r\n> le caf=E9 co=FBte 3 X=\r\n> &eacute; X\r\n>\r\n> X" + Repeat(" mot", 30) + "\r\n";
    for (int op = 1; op <= kOperationCount; ++op) {
        std::string withForeign, withLetter;
        std::size_t k = 0;
        for (char c : message) {
            withForeign += c == 'X' ? foreign[k++ % 5] : std::string(1, c);
            withLetter += c == 'X' ? 'Q' : c;
        }
        const Text wide = RunOperation(static_cast<Operation>(op), U8(withForeign), {});
        const Text narrow = RunOperation(static_cast<Operation>(op), U8(withLetter), {});
        std::string expected;
        k = 0;
        const auto& putBack = op == static_cast<int>(Operation::StripEightBit) ? stripped : foreign;
        for (char c : narrow.ToUtf8()) expected += c == 'Q' ? putBack[k++ % 5] : std::string(1, c);
        EXPECT_EQ(wide.ToUtf8(), expected) << "operation " << op;
    }
}

TEST_P(Operations, KeepLoneSurrogatesAsCharactersOfTheirOwn) {
    // The clipboard's UTF-16 may hold a lone surrogate: every operation and the whole chain keep
    // it where it was, as they keep any foreign character, beside one that is whole.
    const std::u16string text = u"> caf=E9 \xD800 &eacute;\r\n> \xDFFF\U0001F600 a\xDC00=\r\n> b";
    const std::u16string expected[] = {
        u"caf=E9 \xD800 &eacute;\r\n\xDFFF\U0001F600 a\xDC00=\r\nb",        // quote marks removed
        u"caf=E9 \xD800 &eacute; \xDFFF\U0001F600 a\xDC00= b",              // lines joined
        u"> caf=E9 \xD800 &eacute;\r\n> \xDFFF\U0001F600 a\xDC00" u"b",        // soft break removed
        u"> caf=E9 \xD800 \u00e9\r\n> \xDFFF\U0001F600 a\xDC00=\r\n> b",     // references decoded
        u"> caf\u00e9 \xD800 &eacute;\r\n> \xDFFF\U0001F600 a\xDC00" u"b",      // codes decoded
        u"> caf=E9 \xD800 &eacute;\r\n> \xDFFF\U0001F600 a\xDC00=\r\n> b",  // nothing to strip
        u"caf=E9 \xD800 &eacute; \xDFFF\U0001F600 a\xDC00= b",              // reformatted
        u"> > caf=E9 \xD800 &eacute;\r\n> > \xDFFF\U0001F600 a\xDC00=\r\n> > b",  // quoted
    };
    for (int op = 1; op <= kOperationCount; ++op)
        EXPECT_TRUE(RunOperation(static_cast<Operation>(op), Text::FromUtf16(text), {}).ToUtf16() ==
                    expected[op - 1])
            << "operation " << op;
    OperationSet all;
    all.fill(true);
    EXPECT_TRUE(RunChain(all, Text::FromUtf16(text), {}).ToUtf16() ==
                u"> cafe \xD800 e \xDFFF\U0001F600 a\xDC00" u"b")
        << "the whole chain";
}

TEST_P(Operations, StripEightBitMakesForeignLatinLettersTheirBaseLetters) {
    // Latin letters with diacritics that Windows-1252 lacks become their base letter, beside
    // the Windows-1252 characters, which keep their own rule; anything else stays. The text
    // comes back as Windows-1252 bytes when nothing foreign is left.
    struct {
        const char* input;
        const char* output;
    } const cases[] = {
        {"\u00e9\u0119\u00e8", "eee"},
        {"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144", "Zazolc gesla jazn"},
        {"P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148, \u010f\u011b",
         "Prili\u0161 \u017elutoucky kun, de"},  // š and ž keep Windows-1252's rule
        {"\u00c1rv\u00edzt\u0171r\u0151 t\u00fck\u00f6rf\u00far\u00f3g\u00e9p \u0170\u0150",
         "Arvizturo tukorfurogep UO"},
        {"\u0218tiin\u021be, \u0163ar\u0103, \u015etefan, \u00eenc\u00e2t", "Stiinte, tara, Stefan, incat"},
        {"Ti\u1ebfng Vi\u1ec7t: \u0110\u01b0\u1eddng ph\u1ed1 H\u00e0 N\u1ed9i, \u1eb6\u1eef",
         "Tieng Viet: Duong pho Ha Noi, Au"},
        {"I\u015f\u0131k, \u0130stanbul, a\u011fa\u00e7", "Isik, Istanbul, agac"},
        {"\u0141\u00f3d\u017a \u0110\u0111 \u0126\u0127 \u0166\u0167 \u0131", "Lodz Dd Hh Tt i"},
        {"\u01d8 \u01fa \u1e09 \u01d5 \u1e9e", "u A c U \u1e9e"},  // marks upon marks; no base letter
        {"\u03ac \u0439 \U0001F600 \u4e2d \u01e3 \u0140 \u0133 \u0149 \u0180 \u0142",
         "\u03ac \u0439 \U0001F600 \u4e2d \u01e3 \u0140 \u0133 \u0149 \u0180 l"},
        {"\u00c6 \u00df \u20ac \u0152 \u0107 \u00ab\u2122\u00bb", "_ _ \u20ac \u0152 c <\u2122>"},
    };
    for (const auto& c : cases) {
        const Text input = U8(c.input);
        const Text once = RunOperation(Operation::StripEightBit, input, {});
        EXPECT_EQ(once.ToUtf8(), c.output);
        EXPECT_EQ(once.IsWide(), U8(c.output).IsWide()) << c.output;
        EXPECT_EQ(once.Length(), input.Length()) << c.input;
        EXPECT_EQ(RunOperation(Operation::StripEightBit, once, {}).ToUtf8(), c.output);
    }
}

TEST_P(Operations, StripEightBitGivesWindows1252BytesForAMessageWithAFewForeignLetters) {
    const std::string utf8 =
        Repeat("Cher Pawe\u0142, \u00e0 \u0141\u00f3d\u017a le caf\u00e9 co\u00fbte 3\u00a0\u20ac.\r\n", 500);
    const Text result = RunOperation(Operation::StripEightBit, U8(utf8), {});
    ASSERT_FALSE(result.IsWide());
    EXPECT_TRUE(result.Bytes() == Repeat(Bytes("Cher␣Pawel,␣a␣Lodz␣le␣cafe␣coute␣3\u00a0€.⏎"), 500));
}

TEST(StripEightBit, MakesEveryForeignCharacterAnAsciiLetterOrLeavesIt) {
    // Every code point from U+0100 on but the surrogates, each once: a foreign character that
    // changes becomes an ASCII letter (the Windows-1252 characters among them keep their own
    // table), and a second run changes nothing. Wide units take no block-wise path: one level.
    std::string utf8;
    for (char32_t cp = 0x100; cp <= 0x10FFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF) AppendCodePoint(cp, utf8);
    const Text input = U8(utf8);
    const Text once = RunOperation(Operation::StripEightBit, input, {});
    ASSERT_TRUE(once.IsWide());
    ASSERT_EQ(once.Length(), input.Length());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < input.Length(); ++i) {
        const char32_t before = input.Wide()[i], after = once.Wide()[i];
        if (before < kForeignBase || before == after) continue;
        ++changed;
        const bool asciiLetter = (after >= 'A' && after <= 'Z') || (after >= 'a' && after <= 'z');
        EXPECT_TRUE(asciiLetter) << std::hex << "U+" << Code(before) - kForeignBase << " became " << Code(after);
    }
    EXPECT_GT(changed, 0u);
    EXPECT_TRUE(RunOperation(Operation::StripEightBit, once, {}) == once);
}

TEST_P(Operations, QuoteSymbolMayHoldForeignCharacters) {
    Options options;
    options.QuoteSymbol = U8("\u2192 ");
    EXPECT_EQ(RunOperation(Operation::AddQuoteMarks, T("a⏎b"), options).ToUtf8(), "\u2192 a\r\n\u2192 b");
}

TEST_P(Operations, ClampLineWidthToWhatFillLinesTakes) {
    EXPECT_EQ(ClampLineWidth(-5), 1);
    EXPECT_EQ(ClampLineWidth(0), 1);
    EXPECT_EQ(ClampLineWidth(72), 72);
    EXPECT_EQ(ClampLineWidth(254), 253);
    EXPECT_EQ(ClampLineWidth(INT32_MAX), 253);
    Options options;
    options.LineWidth = 100000;
    const std::string line = Repeat("word ", 60);
    EXPECT_EQ(RunOperation(Operation::ReformatParagraphs, Text::FromCp1252(line), options).Bytes(),
              Repeat("word ", 50).substr(0, 249) + "\r\n" + Repeat("word ", 10));
}

TEST_P(Operations, ChainRunsTheChosenInTheOrderOneToEightWithLineBreaksAfterTheDecodings) {
    OperationSet chosen{};
    chosen[7] = true;  // AddQuoteMarks, chosen first...
    chosen[0] = true;  // ...and RemoveQuoteMarks: still removes before it adds
    EXPECT_EQ(RunChain(chosen, T(">␣>␣a⏎>>␣b"), {}).Bytes(), Bytes(">␣a⏎>␣b"));

    OperationSet all{};
    all.fill(true);
    Options options;
    options.LineWidth = 10;
    EXPECT_EQ(RunChain(all, T(">␣caf=E9⏎>␣=C0␣vous=⏎tous"), options).Bytes(), Bytes(">␣cafe␣A⏎>␣voustous"));

    // Soft breaks are gone before the lines are joined, whichever decoding removes them.
    for (Operation decoding : {Operation::RemoveSoftBreaks, Operation::DecodeQuotedPrintable}) {
        OperationSet joinAndDecode{};
        joinAndDecode[1] = true;
        joinAndDecode[static_cast<std::size_t>(decoding) - 1] = true;
        const char* expected = decoding == Operation::RemoveSoftBreaks ? "caf=E9␣ok" : "café␣ok";
        EXPECT_EQ(RunChain(joinAndDecode, T("caf=⏎=E9␣ok"), {}).Bytes(), Bytes(expected));
    }
    EXPECT_EQ(RunChain(OperationSet{}, T("as⏎is"), {}).Bytes(), Bytes("as⏎is"));

    // The breaks take the form of the text that the chain started from, whose first line end
    // goes with its soft break.
    OperationSet decodeReformatQuote{};
    decodeReformatQuote[4] = decodeReformatQuote[6] = decodeReformatQuote[7] = true;
    EXPECT_EQ(RunChain(decodeReformatQuote, T("x=⏎y\nbbbb␣cccc␣dddd"), options).Bytes(),
              Bytes(">␣xy␣bbbb⏎>␣cccc␣dddd"));
    EXPECT_EQ(RunChain(decodeReformatQuote, T("x=\ny⏎bbbb␣cccc␣dddd"), options).Bytes(),
              Bytes(">␣xy␣bbbb\n>␣cccc␣dddd"));
}

TEST(PlanChain, SettlesTheOrderAndWhatIsLeftForTheWriting) {
    using Rewrap = ChainPlan::Rewrap;
    struct Case {
        const char* what;
        std::string_view chosen;  // the operations' numbers
        bool keepStructure;
        std::string_view stages;  // their numbers, "s" after the joining that keeps the structure
        Rewrap rewrap;
        int width;
        bool quote, endsDecodingQuotedPrintable;
    };
    const Case cases[] = {
        {"nothing chosen", "", false, "", Rewrap::None, 0, false, false},
        {"the joining after the soft breaks and the decodings", "5432", false, "3452", Rewrap::None, 0, false, false},
        {"the reformatting as a joining and a filling", "17", false, "12", Rewrap::Fill, 253, false, false},
        {"everything", "12345678", false, "1345262", Rewrap::Fill, 253, true, false},
        {"the joining that keeps the structure, last, left to the writing", "52", true, "5", Rewrap::KeepingStructure, 0,
         false, false},
        {"the same, the quote marks after it", "28", true, "", Rewrap::KeepingStructure, 0, true, false},
        {"the same, with a stage after it", "26", true, "2s6", Rewrap::None, 0, false, false},
        {"the same, the reformatting after it", "27", true, "2s", Rewrap::KeepingStructure, 253, false, false},
        {"a decoding of quoted-printable that ends the chain", "15", false, "15", Rewrap::None, 0, false, true},
        {"the same, the quote marks after it", "58", false, "5", Rewrap::None, 0, true, false},
        {"the same, the structure kept but no joining", "35", true, "35", Rewrap::None, 0, false, true},
    };
    for (const Case& c : cases) {
        OperationSet chosen{};
        for (const char number : c.chosen) chosen[static_cast<std::size_t>(number - '1')] = true;
        Options options;
        options.LineWidth = 300;
        options.KeepStructure = c.keepStructure;
        const ChainPlan plan = PlanChain(chosen, options);
        std::string stages;
        for (const ChainPlan::Stage& stage : plan.Stages()) {
            stages += static_cast<char>('0' + static_cast<int>(stage.operation));
            if (stage.keepingStructure) stages += 's';
        }
        EXPECT_EQ(stages, c.stages) << c.what;
        EXPECT_EQ(plan.rewrap, c.rewrap) << c.what;
        EXPECT_EQ(plan.width, c.width) << c.what;
        EXPECT_EQ(plan.quote, c.quote) << c.what;
        EXPECT_EQ(plan.endsDecodingQuotedPrintable, c.endsDecodingQuotedPrintable) << c.what;
    }
}

}  // namespace
}  // namespace tes::test
