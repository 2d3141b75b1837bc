// The command-line filter's logic: arguments, encodings, errors that write nothing.
#include <gtest/gtest.h>

#include "Notation.h"
#include "cli/Filter.h"
#include "text/Operations.h"

namespace tes::test {
namespace {

// Runs the command-line filter in memory. The helper hands RunFilter the arguments and the input
// bytes and gathers the exit status, the bytes written and the error message into one result.
// Tables of cases then check the argument forms and the refusals, and the streamed output is
// compared with what the library's operations give on the whole text. The test of a failed write
// calls RunFilter directly, because the helper's own callback reports success every time.
struct Outcome {
    int status;
    std::string out;
    std::string error;
};

// The callback appends, so output written in several pieces is gathered in order. Returning true
// tells RunFilter that the piece was written.
Outcome Filter(std::vector<std::string> args, std::string_view input) {
    Outcome o;
    o.status = RunFilter(args, Units<char>(input), [&](std::string_view s) { o.out += s; return true; }, o.error);
    return o;
}

// Options may stand before or after the operation, with their value as the next argument or after
// "=". A chain's numbers may come in any order: "8,1" on "> > a" first removes both marks, then
// adds one, giving "> a". In the order typed it would end as "a".
TEST(Filter, RunsEachOperationByName) {
    struct {
        std::vector<std::string> args;
        const char* input;
        const char* output;
    } const cases[] = {
        {{"remove-quote-marks"}, ">␣a⏎>>␣b", "a⏎b"},
        {{"add-quote-marks"}, "a⏎b", ">␣a⏎>␣b"},
        {{"add-quote-marks", "--quote-symbol", "| "}, "a", "|␣a"},
        {{"remove-line-breaks"}, ">␣a⏎>␣b⏎⏎c", "a␣b⏎⏎c"},
        {{"remove-soft-breaks"}, "ab=⏎cd", "abcd"},
        {{"decode-quoted-printable"}, "caf=E9", "café"},
        {{"strip-eight-bit"}, "Élève", "Eleve"},
        {{"reformat-paragraphs", "--width", "10"}, "aaaa␣bbbb␣cccc␣dddd", "aaaa␣bbbb⏎cccc␣dddd"},
        {{"--width", "10", "reformat-paragraphs"}, "aaaa␣bbbb␣cccc␣dddd", "aaaa␣bbbb⏎cccc␣dddd"},
        {{"reformat-paragraphs", "--width=10"}, "aaaa␣bbbb␣cccc␣dddd", "aaaa␣bbbb⏎cccc␣dddd"},
        {{"add-quote-marks", "--quote-symbol=| "}, "a", "|␣a"},
        {{"chain", "8,1"}, ">␣>␣a", ">␣a"},
        {{"chain", "5,6"}, "caf=E9", "cafe"},
    };
    for (const auto& c : cases) {
        const Outcome o = Filter(c.args, Bytes(c.input));
        EXPECT_EQ(o.status, kExitOk) << o.error;
        // Both sides go through Show, so that a failure prints line ends and spaces visibly.
        EXPECT_EQ(Show(o.out), Show(Bytes(c.output))) << c.args[0];
    }
}

TEST(Filter, Utf8KeepsForeignCharactersAndTakesAUtf8Symbol) {
    const Outcome o = Filter({"add-quote-marks", "--utf8", "--quote-symbol", "\u00bb "}, "\u0142\u00e9\r\n\U0001F600");
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_EQ(o.out, "\u00bb \u0142\u00e9\r\n\u00bb \U0001F600");
    // Without --utf8 the same symbol is taken as UTF-8 and written as its Windows-1252 byte.
    EXPECT_EQ(Filter({"add-quote-marks", "--quote-symbol", "\u00bb "}, "a").out, "\xBB a");
    // A long text crosses the encoder's slices without a seam.
    std::string longText;
    while (longText.size() < 300000) longText += "\u20ac\u2192 ";
    // Each pass adds 3 + 3 + 1 = 7 bytes, so the input ends at 42858 passes, 300006 bytes.
    // Stripping leaves both characters as they are, so the output has to equal the input byte for
    // byte.
    EXPECT_EQ(Filter({"strip-eight-bit", "--utf8"}, longText).out, longText);
}

TEST(Filter, StreamedStagesGiveTheWholeResult) {
    // Longer than the pieces the last stage is written in, with lines of every length.
    std::string message;
    // The shift binds tighter than the comparison: the loop stops once the message reaches 3 MiB.
    for (int k = 0; message.size() < 3u << 20; ++k) {
        // The run of "w" is 0 to 96 long, so some words are longer than the width of 40 used
        // below. Every seventh line is followed by a blank one; as 7 and 97 share no factor, each
        // length meets both endings.
        message += "> " + std::string(static_cast<std::size_t>(k % 97), 'w') + " \xE9t\xE9 mot";
        message += k % 7 == 0 ? "\r\n\r\n" : "\r\n";
    }
    Options options;
    options.QuoteSymbol = Text::FromCp1252("\xBB ");
    // A plain == inside EXPECT_TRUE keeps a failure from printing megabytes of text, as EXPECT_EQ
    // would.
    EXPECT_TRUE(Filter({"add-quote-marks", "--quote-symbol", "\u00bb "}, message).out ==
                RunOperation(Operation::AddQuoteMarks, Text::FromCp1252(message), options).Bytes());
    // Twenty bytes added to each line instead of two, so the output outgrows the input much
    // faster. The symbol is ASCII, hence the same bytes as an argument and in the options.
    const std::string longSymbol = "[quoted by someone] ";
    options.QuoteSymbol = Text::FromCp1252(longSymbol);
    EXPECT_TRUE(Filter({"add-quote-marks", "--quote-symbol", longSymbol}, message).out ==
                RunOperation(Operation::AddQuoteMarks, Text::FromCp1252(message), options).Bytes());
    EXPECT_TRUE(Filter({"reformat-paragraphs", "--width", "40"}, message).out ==
                ReformatParagraphs(Text::FromCp1252(message), 40).Bytes());
    OperationSet chosen{};
    // The set is indexed from 0 and the command line counts from 1: these are the "1,7" of the
    // next check.
    chosen[0] = chosen[6] = true;
    // The arrow at the end is outside Windows-1252, so this run covers a text of wide units.
    EXPECT_TRUE(Filter({"chain", "1,7", "--utf8"}, Text::FromCp1252(message).ToUtf8() + "\u2192").out ==
                RunChain(chosen, U8(Text::FromCp1252(message).ToUtf8() + "\u2192"), {}).ToUtf8());
    // An empty input counts as one empty line and still gets its mark.
    EXPECT_EQ(Filter({"add-quote-marks"}, "").out, "> ");
}

// Bad arguments give kExitUsage, unreadable input kExitInput. A width of 254 is refused here,
// whereas ClampLineWidth would bring it down to 253. The byte positions count from 0: in "ok
// \xC3(" the one named is the lead byte at 3, not the "(" that fails to continue it.
TEST(Filter, ErrorsNameTheProblemAndWriteNothing) {
    struct {
        std::vector<std::string> args;
        // A std::string, not a literal's pointer, so that the case with a NUL inside keeps its
        // full seven bytes.
        std::string input;
        int status;
        const char* message;  // a part of the message
    } const cases[] = {
        {{}, "", kExitUsage, "aucune op"},
        {{"frobnicate"}, "", kExitUsage, "frobnicate"},
        {{"decode-html"}, "", kExitUsage, "decode-html"},
        {{"strip-eight-bit", "--fast"}, "", kExitUsage, "--fast"},
        {{"strip-eight-bit", "--utf8=yes"}, "", kExitUsage, "--utf8"},
        {{"reformat-paragraphs", "--width="}, "", kExitUsage, "largeur"},
        {{"strip-eight-bit", "extra"}, "", kExitUsage, "extra"},
        {{"reformat-paragraphs", "--width", "0"}, "", kExitUsage, "0"},
        {{"reformat-paragraphs", "--width", "254"}, "", kExitUsage, "254"},
        {{"reformat-paragraphs", "--width", "7x"}, "", kExitUsage, "7x"},
        {{"reformat-paragraphs", "--width"}, "", kExitUsage, "--width"},
        {{"chain", "1,9"}, "", kExitUsage, "1,9"},
        {{"chain", "1,,2"}, "", kExitUsage, "1,,2"},
        {{"chain", ""}, "", kExitUsage, "liste"},
        {{"add-quote-marks", "--quote-symbol", "\u2192"}, "", kExitUsage, "symbole"},
        {{"add-quote-marks", "--quote-symbol", "\xFF"}, "", kExitUsage, "symbole"},
        {{"strip-eight-bit"}, std::string("abc\0def", 7), kExitInput, "l'octet 3"},
        {{"strip-eight-bit", "--utf8"}, "ok \xC3(", kExitInput, "l'octet 3"},
    };
    for (const auto& c : cases) {
        const Outcome o = Filter(c.args, c.input);
        EXPECT_EQ(o.status, c.status) << c.message;
        // Whatever the error, no output may have been written before it was found.
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.error.find(c.message), std::string::npos) << o.error;
    }
}

// Help wins over the operation named beside it, and goes to the output with a success status, not
// to the error text.
TEST(Filter, HelpPrintsTheUsage) {
    const Outcome o = Filter({"strip-eight-bit", "--help"}, "");
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_NE(o.out.find("--quote-symbol"), std::string::npos);
}

TEST(Filter, ReportsAFailedWrite) {
    std::string error;
    // A callback that returns false stands for an output that takes no more. The filter has to
    // report it through both the status and the message.
    const int status = RunFilter({"strip-eight-bit"}, Units<char>(std::string_view("abc")),
                                 [](std::string_view) { return false; }, error);
    EXPECT_EQ(status, kExitInput);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tes::test
