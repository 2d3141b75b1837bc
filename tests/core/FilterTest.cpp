// The command-line filter's logic: arguments, encodings, errors that write nothing.
#include <gtest/gtest.h>

#include "Notation.h"
#include "Filter.h"
#include "Operations.h"

namespace tes::test {
namespace {

// What one run of the filter leaves behind. status has no initial value, so each branch of Filter
// below has to set it.
struct Outcome {
    int status;
    std::string out;
    std::string error;
};

// Parses the arguments and runs the filter on the input, as the program does.
Outcome Filter(const std::vector<std::string>& args, std::string_view input) {
    Outcome o;
    const std::optional<Command> command = ParseCommand(args, o.error);
    if (!command) {
        o.status = kExitUsage;
    } else if (command->action == Command::Action::Help) {
        o.status = kExitOk;
        o.out = Usage("tessarel");
    } else {
        // The sink may be called many times, so it appends. Its true tells RunFilter that the
        // piece was written; ReportsAFailedWrite gives the other answer.
        o.status = RunFilter(*command, Units<char>(input), [&](std::string_view s) { o.out += s; return true; }, o.error);
    }
    return o;
}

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
        {{"decode-quoted-printable", "--encoding", "windows-1252"}, "caf=E9", "café"},
        {{"strip-eight-bit", "--encoding", "windows-1252"}, "Élève", "Eleve"},
        {{"reformat-paragraphs", "--width", "10"}, "aaaa␣bbbb␣cccc␣dddd", "aaaa␣bbbb⏎cccc␣dddd"},
        {{"--width", "10", "reformat-paragraphs"}, "aaaa␣bbbb␣cccc␣dddd", "aaaa␣bbbb⏎cccc␣dddd"},
        {{"reformat-paragraphs", "--width=10"}, "aaaa␣bbbb␣cccc␣dddd", "aaaa␣bbbb⏎cccc␣dddd"},
        {{"add-quote-marks", "--quote-symbol=| "}, "a", "|␣a"},
        {{"chain", "8,1"}, ">␣>␣a", ">␣a"},
        {{"chain", "5,6"}, "caf=E9", "cafe"},
        {{"decode-quoted-printable", "--encoding", "windows-1252"}, "C=C3=A9line␣=E2=82=AC", "C\u00e9line␣\u20ac"},
        {{"chain", "5,6"}, "=C5=81=C3=B3d=C5=BA", "Lodz"},
        {{"remove-line-breaks", "--keep-structure"}, "a⏎b⏎>␣c⏎>␣d", "a␣b⏎>␣c␣d"},
        {{"reformat-paragraphs", "--keep-structure", "--width", "6"}, ">␣a␣b␣c⏎-␣d", ">␣a␣b⏎>␣c⏎-␣d"},
        {{"chain", "7,8", "--keep-structure", "--width=6"}, ">␣a␣b␣c", ">␣>␣a␣b⏎>␣>␣c"},
    };
    // The chain 8,1 shows that operations run in the order of their numbers, not of the list: the
    // marks go first, then one is added, which leaves one mark, where the listed order would leave
    // none. In the last row width 6 holds for the text before operation 8 adds its mark, so the
    // first line ends up seven characters long.
    for (const auto& c : cases) {
        const Outcome o = Filter(c.args, Bytes(c.input));
        EXPECT_EQ(o.status, kExitOk) << o.error;
        EXPECT_EQ(Show(o.out), Show(Bytes(c.output))) << c.args[0];
    }
}

TEST(Filter, Utf8KeepsForeignCharactersAndTakesAUtf8Symbol) {
    const Outcome o = Filter({"add-quote-marks", "--utf8", "--quote-symbol", "\u00bb "}, "\u0142\u00e9\r\n\U0001F600");
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_EQ(o.out, "\u00bb \u0142\u00e9\r\n\u00bb \U0001F600");
    // In Windows-1252 the same symbol is taken as UTF-8 and written as its Windows-1252 byte.
    EXPECT_EQ(Filter({"add-quote-marks", "--encoding", "windows-1252", "--quote-symbol", "\u00bb "}, "a").out, "\xBB a");
    // A long text crosses the encoder's slices without a seam.
    std::string longText;
    while (longText.size() < 300000) longText += "\u20ac\u2192 ";
    // Each turn of the loop adds 3 + 3 + 1 = 7 bytes. The operation leaves both characters as they
    // are, so the output must equal the input byte for byte.
    EXPECT_EQ(Filter({"strip-eight-bit", "--utf8"}, longText).out, longText);
}

TEST(Filter, StreamedStagesGiveTheWholeResult) {
    // Longer than the pieces the last stage is written in, with lines of every length.
    std::string message;
    // The shift binds tighter than the comparison, so the text grows to 3 MiB. The run of w goes
    // from 0 to 96 characters and starts again, and one line in seven is followed by a blank one,
    // which gives the paragraph operations separate paragraphs to work on.
    for (int k = 0; message.size() < 3u << 20; ++k) {
        message += "> " + std::string(static_cast<std::size_t>(k % 97), 'w') + " \xE9t\xE9 mot";
        message += k % 7 == 0 ? "\r\n\r\n" : "\r\n";
    }
    Options options;
    options.QuoteSymbol = Text::FromCp1252("\xBB ");
    // The streamed output is compared with the same operation run on the whole text in memory.
    // EXPECT_TRUE around the comparison keeps a mismatch from printing megabytes of text.
    EXPECT_TRUE(Filter({"add-quote-marks", "--encoding", "windows-1252", "--quote-symbol", "\u00bb "}, message).out ==
                RunOperation(Operation::AddQuoteMarks, Text::FromCp1252(message), options).Bytes());
    const std::string longSymbol = "[quoted by someone] ";
    options.QuoteSymbol = Text::FromCp1252(longSymbol);
    EXPECT_TRUE(Filter({"add-quote-marks", "--encoding", "windows-1252", "--quote-symbol", longSymbol}, message).out ==
                RunOperation(Operation::AddQuoteMarks, Text::FromCp1252(message), options).Bytes());
    EXPECT_TRUE(Filter({"reformat-paragraphs", "--encoding", "windows-1252", "--width", "40"}, message).out ==
                ReformatParagraphs(Text::FromCp1252(message), 40).Bytes());
    // A symbol too long to quote whole pieces with, and one that Windows-1252 lacks, on a text
    // with characters that it lacks too, filled in pieces as one long line.
    const std::string longerSymbol(3000, '>');
    // Each line gains 3000 bytes here. Lines average about 60 bytes, so 100000 bytes already grow
    // to some 5 million, while the whole message would grow to about 150 million.
    const std::string start = message.substr(0, 100000);
    options.QuoteSymbol = Text::FromCp1252(longerSymbol);
    EXPECT_TRUE(Filter({"add-quote-marks", "--encoding", "windows-1252", "--quote-symbol", longerSymbol}, start).out ==
                RunOperation(Operation::AddQuoteMarks, Text::FromCp1252(start), options).Bytes());
    std::string wide = Text::FromCp1252(message).ToUtf8();
    // Inserting at a space keeps the new characters from landing inside the two bytes of an é,
    // which would make the text invalid UTF-8. Both are outside Windows-1252, so the text holds
    // such characters at intervals of about 100000 bytes.
    for (std::size_t k = 1000; k < wide.size(); k += 100000) wide.insert(wide.find(' ', k), "\U0001F600\u0142");
    options.QuoteSymbol = U8("\u2192 ");
    options.LineWidth = 30;
    OperationSet fillAndQuote{};
    // The set is indexed from 0 while chain counts from 1, so entries 1, 6 and 7 stand for the
    // list 2,7,8.
    fillAndQuote[1] = fillAndQuote[6] = fillAndQuote[7] = true;
    EXPECT_TRUE(Filter({"chain", "2,7,8", "--width", "30", "--quote-symbol", "\u2192 "}, wide).out ==
                RunChain(fillAndQuote, U8(wide), options).ToUtf8());
    options.KeepStructure = true;
    EXPECT_TRUE(Filter({"chain", "2,7,8", "--width", "30", "--quote-symbol", "\u2192 ", "--keep-structure"}, wide).out ==
                RunChain(fillAndQuote, U8(wide), options).ToUtf8());
    options.KeepStructure = false;
    OperationSet chosen{};
    chosen[0] = chosen[6] = true;
    // The arrow at the end is a character that Windows-1252 lacks, placed after more than 3 MiB of
    // text that it can hold. Neither side is given a width, so the default must be the same for
    // the command and for Options.
    EXPECT_TRUE(Filter({"chain", "1,7", "--utf8"}, Text::FromCp1252(message).ToUtf8() + "\u2192").out ==
                RunChain(chosen, U8(Text::FromCp1252(message).ToUtf8() + "\u2192"), {}).ToUtf8());
    // An empty input still counts as one line, so it gets one mark.
    EXPECT_EQ(Filter({"add-quote-marks"}, "").out, "> ");
}

TEST(Filter, EveryChainGivesTheResultOfItsOperations) {
    // Characters that Windows-1252 lacks, in the input and from the decodings; codes alone that
    // spell UTF-8; soft breaks in quoted lines; paragraphs to rewrap and to quote.
    const std::string texts[] = {
        "> caf=C3=A9 cr=C3=A8me =E2=86=92 tr=C3=A8s bien\r\n> ligne deux\r\n\r\n> fin",
        "> \u0142\u00f3d\u017a &#x1F600; caf=E9 =C5=\r\n> =82 &eacute;t\u00e9 long mot\n>> b\n\n\u2603",
        "&nGt; a b c d e f g h i j k l m n o p q r s &#8364; =?UTF-8?Q?=E2=86=92?= \u0141",
        "Le 4, Paul a \u00e9crit :\n> - un deux trois\n>   quatre \U0001F600\n>> > cinq six\n>\n> -- \n> Paul\n    code\n",
    };
    for (const std::string& text : texts) {
      for (const bool keep : {false, true}) {
        // Each bit of mask is one operation, so the loop goes through each non-empty set: mask 5
        // has bits 0 and 2 and gives the list 1,3. It starts at 1 because chain refuses an empty
        // list.
        for (unsigned mask = 1; mask < 1u << kOperationCount; ++mask) {
            OperationSet chosen{};
            std::string list;
            for (int k = 0; k < kOperationCount; ++k) {
                if (!(mask >> k & 1)) continue;
                chosen[static_cast<std::size_t>(k)] = true;
                list += (list.empty() ? "" : ",") + std::to_string(k + 1);
            }
            Options options;
            options.LineWidth = 9;
            options.QuoteSymbol = U8("\u2192 ");
            options.KeepStructure = keep;
            const std::vector<std::string> structure = keep ? std::vector<std::string>{"--keep-structure"} : std::vector<std::string>{};
            // Appends --keep-structure when this round wants it, so that the command and the
            // Options it is compared with agree.
            auto args = [&](std::vector<std::string> rest) {
                rest.insert(rest.end(), structure.begin(), structure.end());
                return rest;
            };
            const Outcome o = Filter(args({"chain", list, "--width", "9", "--quote-symbol", "\u2192 "}), text);
            EXPECT_EQ(o.status, kExitOk) << o.error;
            EXPECT_EQ(o.out, RunChain(chosen, U8(text), options).ToUtf8()) << list << ": " << text;

            // In Windows-1252: the same bytes, or nothing and the place of the first character
            // that Windows-1252 lacks in the result.
            options.QuoteSymbol = T("\u00bb\u2423");
            // The same bytes are now read as Windows-1252, so a character written in two UTF-8
            // bytes comes in as two characters. The expected result is therefore computed anew,
            // not converted from the one above.
            const Text expected = RunChain(chosen, Text::FromCp1252(text), options);
            const Outcome narrow =
                Filter(args({"chain", list, "--width", "9", "--quote-symbol", "\u00bb ", "--encoding", "windows-1252"}), text);
            if (!expected.IsWide()) {
                EXPECT_EQ(narrow.status, kExitOk) << narrow.error;
                EXPECT_EQ(Show(narrow.out), Show(expected.Bytes())) << list << ": " << text;
                continue;
            }
            const std::u32string_view units = expected.Wide();
            // A unit from kForeignBase up holds a character that Windows-1252 lacks, as its code
            // point plus that base. The search needs no bound because a wide result is taken to
            // hold at least one. The units before it are one byte each when written, so their
            // count is also the byte offset that the message gives, counted from 0.
            std::size_t at = 0;
            while (units[at] < kForeignBase) ++at;
            char place[96];
            std::snprintf(place, sizeof place, "U+%04X ne s'\u00e9crit pas en Windows-1252 (octet %zu du",
                          static_cast<unsigned>(units[at] - kForeignBase), at);
            EXPECT_EQ(narrow.status, kExitInput);
            // The character may stand late in the result, yet nothing may have reached the sink,
            // so the filter has to find it before its first write.
            EXPECT_EQ(narrow.out, "");
            EXPECT_NE(narrow.error.find(place), std::string::npos) << narrow.error << " / " << place;
        }
      }
    }
}

TEST(Filter, AByteOrderMarkStaysFirstAndIsNoPartOfTheFirstLine) {
    const std::string mark = "\xEF\xBB\xBF";
    struct {
        std::vector<std::string> args;
        std::string input, output;
    } const cases[] = {
        {{"remove-quote-marks"}, mark + "> a\r\n> b", mark + "a\r\nb"},
        {{"add-quote-marks"}, mark + "a", mark + "> a"},
        {{"reformat-paragraphs", "--width", "10"}, mark + "aaaa bbbb cccc", mark + "aaaa bbbb\r\ncccc"},
        {{"strip-eight-bit"}, mark, mark},
        {{"remove-quote-marks"}, "a" + mark, "a" + mark},  // later, it is a character like any other
    };
    // In the first row the quote mark is recognised although three bytes precede it, so the byte
    // order mark is set aside before the operation and put back after it. Stripping eight-bit
    // characters must not remove it either.
    for (const auto& c : cases) {
        const Outcome o = Filter(c.args, c.input);
        EXPECT_EQ(o.status, kExitOk) << o.error;
        EXPECT_EQ(Show(o.out), Show(c.output)) << c.args[0];
    }
    // The bytes that an error names are counted from the input's start, the mark included.
    const Outcome bad = Filter({"strip-eight-bit"}, mark + "ok \xC3(");
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.error.find("l'octet 6"), std::string::npos) << bad.error;
}

TEST(Filter, ErrorsNameTheProblemAndWriteNothing) {
    struct {
        std::vector<std::string> args;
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
        {{"strip-eight-bit", "in.txt", "extra"}, "", kExitUsage, "extra"},
        {{"reformat-paragraphs", "--width", "0"}, "", kExitUsage, "0"},
        {{"reformat-paragraphs", "--width", "254"}, "", kExitUsage, "254"},
        {{"reformat-paragraphs", "--width", "7x"}, "", kExitUsage, "7x"},
        {{"reformat-paragraphs", "--width"}, "", kExitUsage, "--width"},
        {{"chain", "1,9"}, "", kExitUsage, "1,9"},
        {{"chain", "1,,2"}, "", kExitUsage, "1,,2"},
        {{"chain", ""}, "", kExitUsage, "liste"},
        {{"add-quote-marks", "--quote-symbol", "\u2192", "--encoding", "windows-1252"}, "", kExitUsage, "symbole"},
        {{"add-quote-marks", "--quote-symbol", "\xFF"}, "", kExitUsage, "symbole"},
        {{"strip-eight-bit"}, std::string("abc\0def", 7), kExitInput, "l'octet 3"},
        {{"strip-eight-bit", "--utf8"}, "ok \xC3(", kExitInput, "l'octet 3"},
        {{"decode-quoted-printable", "--encoding", "windows-1252"}, "a =C5=82", kExitInput, "U+0142"},
        {{"chain", "5,8", "--encoding", "windows-1252"}, "a =?UTF-8?Q?=C5=82?=", kExitInput, "octet 4 du r\u00e9sultat"},
        {{"decode-html-entities", "--encoding=cp1252"}, "x&#x17A;", kExitInput, "U+017A"},
        {{"strip-eight-bit", "--encoding", "latin-9"}, "", kExitUsage, "latin-9"},
        {{"strip-eight-bit", "--encoding=utf-16"}, "", kExitUsage, "utf-16"},
        {{"strip-eight-bit", "--encoding"}, "", kExitUsage, "--encoding"},
        {{"strip-eight-bit", "-o"}, "", kExitUsage, "-o"},
        {{"--help=yes", "strip-eight-bit"}, "", kExitUsage, "--help=yes"},
        {{"strip-eight-bit", "--keep-structure"}, "", kExitUsage, "--keep-structure"},
        {{"--keep-structure", "add-quote-marks"}, "", kExitUsage, "remove-line-breaks, reformat-paragraphs ou chain"},
        {{"reformat-paragraphs", "--keep-structure=1"}, "", kExitUsage, "--keep-structure"},
    };
    // Arguments that cannot be parsed end with kExitUsage; input that cannot be read, or a result
    // that the encoding cannot hold, ends with kExitInput. A quote symbol that the encoding lacks
    // belongs to the first kind, since it is an argument. The offset in a result counts added
    // marks: after operation 8 the text is "> a " and then U+0142, hence 4.
    for (const auto& c : cases) {
        const Outcome o = Filter(c.args, c.input);
        EXPECT_EQ(o.status, c.status) << c.message;
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.error.find(c.message), std::string::npos) << o.error;
    }
}

// A message is one line of valid UTF-8 without control characters.
bool IsOneCleanLine(const std::string& message) {
    if (!IsValidUtf8(message)) return false;
    // The cast matters where char is signed: the bytes of an accented letter would be negative,
    // hence below 0x20, and a good French message would be refused.
    for (char c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // These two byte pairs and triples are U+0085 and U+2028, which some programs show as line
    // breaks. Their bytes are above 0x7F, so the loop lets them pass.
    return message.find("\xC2\x85") == std::string::npos && message.find("\xE2\x80\xA8") == std::string::npos;
}

TEST(Filter, MessagesShowArgumentsEscaped) {
    struct {
        std::string argument;
        const char* shown;
    } const cases[] = {
        {"a\nb", "\u00ab a\\nb \u00bb"},
        {"tab\there\r", "\u00ab tab\\there\\r \u00bb"},
        {"\x1B[31mrouge\x7F", "\u00ab \\x1B[31mrouge\\x7F \u00bb"},
        {"caf\xE9", "\u00ab caf\\xE9 \u00bb"},                          // Windows-1252, not UTF-8
        {"\xC0\xAF \xE2\x82", "\u00ab \\xC0\\xAF \\xE2\\x82 \u00bb"},          // an overlong form, a cut one
        {"\xED\xA0\x80", "\u00ab \\xED\\xA0\\x80 \u00bb"},                   // a surrogate
        {"\u0085\u2028", "\u00ab \\u0085\\u2028 \u00bb"},                   // a control, a line separator
        {"caf\u00e9 \U0001F600 C:\\dossier\\", "\u00ab caf\u00e9 \U0001F600 C:\\dossier\\ \u00bb"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedArgument(c.argument), c.shown);

    // Every message that names an argument shows it so.
    const std::vector<std::string> commands[] = {
        {"frob\nnicate"},
        {"strip-eight-bit", "--fast\xFF"},
        {"reformat-paragraphs", "--width", "7\n"},
        {"strip-eight-bit", "--encoding", "latin\t9"},
        {"chain", "1,\x1B"},
        {"strip-eight-bit", "in.txt", "b\rc"},
        {"add-quote-marks", "--quote-symbol", "\n\u2192", "--encoding", "windows-1252"},
    };
    // Each command carries a character that must be escaped and none holds a backslash itself, so
    // a backslash in the message proves that the escaping took place.
    for (const auto& args : commands) {
        std::string error;
        EXPECT_FALSE(ParseCommand(args, error));
        EXPECT_TRUE(IsOneCleanLine(error)) << error;
        EXPECT_NE(error.find('\\'), std::string::npos) << error;
    }
}

TEST(Filter, SystemErrorsAreSaidInFrench) {
    // Never the C library's English, whatever the error.
    for (int value = 1; value < 200; ++value) {
        const std::string reason = SystemReason(std::error_code(value, std::generic_category()));
        EXPECT_NE(reason, std::generic_category().message(value)) << value;
        EXPECT_TRUE(IsOneCleanLine(reason)) << reason;
    }
    EXPECT_EQ(SystemReason(std::make_error_code(std::errc::no_space_on_device)), "disque plein");
    EXPECT_EQ(SystemReason(std::make_error_code(std::errc::is_a_directory)), "c'est un dossier");
}

TEST(Filter, DecodesTodaysMailIntoUtf8) {
    struct {
        std::vector<std::string> args;
        const char* input;
        const char* output;  // UTF-8
    } const cases[] = {
        {{"decode-quoted-printable"}, "C=C3=A9line␣=E2=80=94␣=C5=\u23CE=82", "C\u00e9line \u2014 \u0142"},
        {{"decode-quoted-printable"}, "=?utf-8?B?w6k=?=␣=?UTF-8?Q?_=C5=82?=", "\u00e9 \u0142"},
        {{"decode-html-entities"}, "&lt;&amp;&#x17A;&rsquo;", "<&\u017a\u2019"},
        {{"decode-quoted-printable"}, "caf=E9␣=C3=A9", "caf\u00e9 \u00c3\u00a9"},
        {{"decode-quoted-printable"}, "a=3Db", "a=b"},
        {{"chain", "1,5"}, ">␣caf=C3=A9", "caf\u00e9"},
        {{"chain", "2,5"}, "caf=C3=A9\u23CEcr=C3=A8me", "caf\u00e9 cr\u00e8me"},
    };
    // The soft break in the first row splits the two codes of U+0142, so lines must be joined
    // before codes are read as UTF-8. In the fourth row the lone =E9 is not UTF-8, and then =C3=A9
    // in the same text is read as Windows-1252 as well, giving two characters. Between two encoded
    // words the space is dropped; the one in the result comes from the underscore.
    for (const auto& c : cases) {
        const Outcome o = Filter(c.args, Bytes(c.input));
        EXPECT_EQ(o.status, kExitOk) << o.error;
        EXPECT_EQ(o.out, c.output) << c.input;
    }
}

TEST(Filter, EncodingChoosesHowTheBytesAreReadAndWritten) {
    struct {
        std::vector<std::string> args;
        const char* input;
        const char* output;
    } const cases[] = {
        {{"decode-quoted-printable"}, "caf=E9", "caf\xC3\xA9"},
        {{"decode-quoted-printable", "--encoding", "windows-1252"}, "caf=E9", "caf\xE9"},
        {{"decode-quoted-printable", "--encoding=CP1252"}, "caf=E9", "caf\xE9"},
        {{"decode-quoted-printable", "--encoding", "Windows-1252", "--encoding", "UTF8"}, "caf=E9", "caf\xC3\xA9"},
        {{"decode-quoted-printable", "--encoding", "cp1252", "--encoding=Utf-8"}, "caf=E9", "caf\xC3\xA9"},
        {{"decode-quoted-printable", "--encoding", "cp1252", "--utf8"}, "caf=E9", "caf\xC3\xA9"},
        {{"strip-eight-bit"}, "\xC3\x89l\xC3\xA8ve", "Eleve"},
        {{"strip-eight-bit", "--encoding", "windows-1252"}, "\xC9l\xE8ve", "Eleve"},
        {{"remove-quote-marks", "--encoding", "windows-1252"}, "> \x80\xC3", "\x80\xC3"},
        {{"add-quote-marks", "--quote-symbol", "\u2192 "}, "\u0142", "\u2192 \u0142"},
    };
    // Encoding names are matched without regard to case, and the last choice wins, whether given
    // by --encoding or by --utf8. In Windows-1252 the bytes 80 and C3 pass through unchanged,
    // though they are not valid UTF-8.
    for (const auto& c : cases) {
        const Outcome o = Filter(c.args, c.input);
        EXPECT_EQ(o.status, kExitOk) << o.error;
        EXPECT_EQ(o.out, c.output) << c.args.back();
    }
    // Windows-1252 text read as UTF-8: the message names the first bad byte and the way to read it.
    const Outcome bad = Filter({"strip-eight-bit"}, "ok \xE9t\xE9");
    EXPECT_EQ(bad.status, kExitInput);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.error.find("l'octet 3"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("--encoding windows-1252"), std::string::npos) << bad.error;
}

TEST(Filter, NamesTheInputAndTheOutput) {
    struct {
        std::vector<std::string> args;
        const char* input;
        const char* output;
    } const cases[] = {
        {{"strip-eight-bit"}, "-", "-"},
        {{"strip-eight-bit", "-"}, "-", "-"},
        {{"strip-eight-bit", "in.txt"}, "in.txt", "-"},
        {{"chain", "1,5", "in.txt", "-o", "out.txt"}, "in.txt", "out.txt"},
        {{"-o", "out.txt", "strip-eight-bit", "-"}, "-", "out.txt"},
        {{"strip-eight-bit", "--output", "-o"}, "-", "-o"},
        {{"strip-eight-bit", "--output=out.txt", "in.txt"}, "in.txt", "out.txt"},
        {{"strip-eight-bit", "-o", "out.txt", "-o", "-"}, "-", "-"},
    };
    // A lone - is the default for both names and can also be given outright. The value after
    // --output is taken as it stands, even when it looks like an option, and a repeated option
    // keeps its last value.
    for (const auto& c : cases) {
        std::string error;
        const std::optional<Command> command = ParseCommand(c.args, error);
        ASSERT_TRUE(command) << error;
        EXPECT_EQ(command->input, c.input);
        EXPECT_EQ(command->output, c.output);
    }
}

TEST(Filter, HelpAndVersionWinOverTheRest) {
    struct {
        std::vector<std::string> args;
        Command::Action action;
    } const cases[] = {
        {{"-h"}, Command::Action::Help},
        {{"--help"}, Command::Action::Help},
        {{"strip-eight-bit", "in.txt", "-h"}, Command::Action::Help},
        {{"frobnicate", "--width", "0", "--help"}, Command::Action::Help},
        {{"--version"}, Command::Action::Version},
        {{"chain", "9", "--version"}, Command::Action::Version},
        {{"strip-eight-bit"}, Command::Action::Run},
    };
    // Help and version win even over an error that stands before them, such as an unknown
    // operation or a width of 0, so parsing cannot stop at the first bad argument. They must be
    // given bare: --help=yes is a usage error.
    for (const auto& c : cases) {
        std::string error;
        const std::optional<Command> command = ParseCommand(c.args, error);
        ASSERT_TRUE(command) << error;
        EXPECT_EQ(command->action, c.action) << c.args.back();
    }
}

TEST(Filter, HelpPrintsTheUsage) {
    const Outcome o = Filter({"strip-eight-bit", "--help"}, "");
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_NE(o.out.find("--quote-symbol"), std::string::npos);
}

TEST(Filter, UsageNamesTheProgramAndListsTheOperationsByNumber) {
    const std::string usage = Usage("tessarel-cli");
    // rfind with position 0 can match only at the start, so this checks that the usage begins with
    // this line.
    EXPECT_EQ(usage.rfind("usage : tessarel-cli OP\u00c9RATION [options] [FICHIER]\n", 0), 0u) << usage;
    // In tool-bar order, each with the number that chain takes.
    std::size_t previous = 0;
    for (const OperationInfo& info : kOperations) {
        // The space after the name keeps it from matching the beginning of a longer name. The
        // search starts from the top each time, so the comparison with previous is what proves the
        // order.
        const std::string line = "  " + std::to_string(static_cast<int>(info.operation)) + "  " + std::string(info.name) + " ";
        const std::size_t at = usage.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
    for (const char* option : {"-o, --output FICHIER", "--encoding CODAGE", "--utf8", "--width N", "--quote-symbol S",
                               "-h, --help", "--version"})
        EXPECT_NE(usage.find(std::string("\n  ") + option + " "), std::string::npos) << option;
}

TEST(Filter, ProgramNameIsTheBaseNameWithoutExe) {
    struct {
        const char* argv0;
        const char* name;
    } const cases[] = {
        {"tessarel", "tessarel"},
        {"/usr/local/bin/tessarel", "tessarel"},
        {"./bin/other-name", "other-name"},
        {"C:\\Program Files\\Tessarel\\tessarel-cli.exe", "tessarel-cli"},
        {"Z:\\build/tessarel-cli.EXE", "tessarel-cli"},
        {"tessarel-cli", "tessarel-cli"},
        {".exe", "tessarel"},
        {"", "tessarel"},
    };
    // Both kinds of slash end a directory, even mixed in one path, and .exe is dropped in either
    // case. When nothing is left, the name falls back to tessarel.
    for (const auto& c : cases) EXPECT_EQ(ProgramName(c.argv0), c.name) << c.argv0;
}

TEST(Filter, ReportsAFailedWrite) {
    std::string error;
    const std::optional<Command> command = ParseCommand({"strip-eight-bit"}, error);
    ASSERT_TRUE(command);
    // The sink refuses its first piece, as a full disk would. The input itself is valid, so the
    // status and the message can only come from the failed write.
    const int status = RunFilter(*command, Units<char>(std::string_view("abc")),
                                 [](std::string_view) { return false; }, error);
    EXPECT_EQ(status, kExitInput);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tes::test
