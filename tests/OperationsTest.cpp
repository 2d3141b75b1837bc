// Whole texts through the operations: any length, foreign characters, the chain's order; at
// every processor level.
#include <gtest/gtest.h>

#include "AtEachLevel.h"
#include "Notation.h"
#include "text/Operations.h"

namespace tes::test {
namespace {

// Runs whole texts through single operations and through the chain, at every processor level in
// kLevels, so that each level has to give the same results. The long inputs are built by
// repetition, which lets their expected outputs be built the same way. Foreign characters are
// checked by running an operation twice, once with them and once with a plain letter in their
// place. The chain tests pass the chosen operations as a set, which carries no order of its own,
// and check the order in which they run.
std::string Repeat(std::string_view s, std::size_t times) {
    std::string out;
    for (std::size_t k = 0; k < times; ++k) out += s;
    return out;
}

class Operations : public AtEachLevel {};
// The TEST_P bodies below run only through this line, once for each level.
INSTANTIATE_TEST_SUITE_P(Levels, Operations, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(Operations, TransformTextsOfAnyLengthWhole) {
    // Far past 32000 bytes, with the last line quoted.
    const std::string body = Repeat("> a line of quoted text =E9\r\n", 4000) + "> end";
    // The input is 4000 lines of 29 bytes and a last one of 5, which has no line end: 116005
    // bytes. Its mark has to go like the others.
    const Text result = RunOperation(Operation::RemoveQuoteMarks, Text::FromCp1252(body), {});
    EXPECT_EQ(result.Bytes(), Repeat("a line of quoted text =E9\r\n", 4000) + "end");
    const Text decoded = RunOperation(Operation::DecodeQuotedPrintable, result, {});
    EXPECT_EQ(decoded.Bytes(), Repeat("a line of quoted text \xE9\r\n", 4000) + "end");
    const Text quoted = RunOperation(Operation::AddQuoteMarks, Text::FromCp1252(Repeat("x\r\n", 20000)), {});
    // 20000 line ends make 20001 lines: the empty one after the last line end gets its two-byte
    // mark too.
    EXPECT_EQ(quoted.Length(), 60000u + 2u * 20001u);
}

TEST_P(Operations, KeepForeignCharactersInPlace) {
    // Each operation on a text with foreign characters gives what it gives on the same text
    // with a plain letter in their place, the letters put back.
    const std::string foreign[] = {"\u0142", "\u03b1", "\u2192", "\U0001F600", "\u4e2d"};
    const std::string message =
        "> Bonjour X,\r\n> le caf=E9 co=FBte 3 X=\r\n> &eacute; X\r\n>\r\n> X" + Repeat(" mot", 30) + "\r\n";
    for (int op = 1; op <= kOperationCount; ++op) {
        std::string withForeign, withLetter;
        std::size_t k = 0;
        for (char c : message) {
            withForeign += c == 'X' ? foreign[k++ % 5] : std::string(1, c);
            // "Q" occurs nowhere else in the message, so each one in the narrow result marks a
            // place where a foreign character belongs.
            withLetter += c == 'X' ? 'Q' : c;
        }
        const Text wide = RunOperation(static_cast<Operation>(op), U8(withForeign), {});
        const Text narrow = RunOperation(static_cast<Operation>(op), U8(withLetter), {});
        std::string expected;
        // The count starts over, so that the characters are put back in the order they were taken.
        k = 0;
        for (char c : narrow.ToUtf8()) expected += c == 'Q' ? foreign[k++ % 5] : std::string(1, c);
        EXPECT_EQ(wide.ToUtf8(), expected) << "operation " << op;
    }
}

TEST_P(Operations, StripEightBitLeavesForeignCharacters) {
    // "é" and "è" are in Windows-1252 and lose their accents; "ę" is not, and stays whole.
    EXPECT_EQ(RunOperation(Operation::StripEightBit, U8("\u00e9\u0119\u00e8"), {}).ToUtf8(), "e\u0119e");
}

TEST_P(Operations, QuoteSymbolMayHoldForeignCharacters) {
    Options options;
    options.QuoteSymbol = U8("\u2192 ");
    // The text alone would fit in Windows-1252; the symbol's arrow makes the result wide.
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
    // The width is clamped to 253. Fifty words take 50 × 5 - 1 = 249 and a fifty-first would reach
    // 254, so the break comes after the fiftieth and replaces the space there. The space at the
    // very end stays.
    EXPECT_EQ(RunOperation(Operation::ReformatParagraphs, Text::FromCp1252(line), options).Bytes(),
              Repeat("word ", 50).substr(0, 249) + "\r\n" + Repeat("word ", 10));
}

TEST_P(Operations, ChainRunsTheChosenInTheOrderOneToEightWithLineBreaksAfterTheDecodings) {
    OperationSet chosen{};
    chosen[7] = true;  // AddQuoteMarks, chosen first...
    chosen[0] = true;  // ...and RemoveQuoteMarks: still removes before it adds
    // The removal leaves "a⏎b" and the adding then marks each line once. The other way round, no
    // mark would be left.
    EXPECT_EQ(RunChain(chosen, T(">␣>␣a⏎>>␣b"), {}).Bytes(), Bytes(">␣a⏎>␣b"));

    OperationSet all{};
    all.fill(true);
    Options options;
    options.LineWidth = 10;
    // Without marks and soft break, and once decoded, the text is "café⏎À voustous". Joined and
    // stripped it becomes "cafe A voustous", which breaks after "cafe A", since the next word
    // would make 15 against a width of 10. The marks are added last.
    EXPECT_EQ(RunChain(all, T(">␣caf=E9⏎>␣=C0␣vous=⏎tous"), options).Bytes(), Bytes(">␣cafe␣A⏎>␣voustous"));

    // Soft breaks are gone before the lines are joined, whichever decoding removes them.
    for (Operation decoding : {Operation::RemoveSoftBreaks, Operation::DecodeQuotedPrintable}) {
        // If the lines were joined first, "caf=⏎=E9" would become "caf= =E9" and the soft break
        // could no longer be recognised.
        OperationSet joinAndDecode{};
        joinAndDecode[1] = true;
        // Operations count from 1 and the set from 0, hence the minus one.
        joinAndDecode[static_cast<std::size_t>(decoding) - 1] = true;
        const char* expected = decoding == Operation::RemoveSoftBreaks ? "caf=E9␣ok" : "café␣ok";
        EXPECT_EQ(RunChain(joinAndDecode, T("caf=⏎=E9␣ok"), {}).Bytes(), Bytes(expected));
    }
    // With nothing chosen, the text comes back unchanged.
    EXPECT_EQ(RunChain(OperationSet{}, T("as⏎is"), {}).Bytes(), Bytes("as⏎is"));
}

}  // namespace
}  // namespace tes::test
