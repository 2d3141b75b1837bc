// Joining and filling paragraphs while keeping the message's structure: real messages' shapes,
// line ends, foreign characters, and properties of generated messages.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Operations.h"

namespace tes::test {
namespace {

// The input must be well-formed UTF-8, because the optional result is dereferenced without a
// check.
Text FromUtf8(std::string_view utf8) { return *Text::FromUtf8(utf8); }

// Only the width and the structure flag are set. The chain tests below also rely on the default
// quote symbol, which has to be "> " for their expected results to hold.
Options Keeping(int width) {
    Options options;
    options.LineWidth = width;
    options.KeepStructure = true;
    return options;
}

// Goes through RunOperation because KeepStructure is read from the options; ReformatParagraphs
// called directly takes only a text and a width.
std::string Reformat(std::string_view utf8, int width) {
    return RunOperation(Operation::ReformatParagraphs, FromUtf8(utf8), Keeping(width)).ToUtf8();
}
std::string Join(std::string_view utf8) {
    return RunOperation(Operation::RemoveLineBreaks, FromUtf8(utf8), Keeping(72)).ToUtf8();
}

// The width is in columns and includes the quote prefix. The output is compared exactly, so line
// ends, trailing spaces and the spelling of each prefix (">> " or "> > ") all count.
struct Shape {
    const char* name;
    int width;
    const char* in;
    const char* out;
};

// Worked example at width 24: "> un deux trois quatre" takes 22 columns and " cinq" would make 27,
// so the line breaks there and the next one repeats the prefix. At width 12, "café", the emoji,
// the arrow and "à" take 10 columns with their spaces, and the next word would make 13. Lines of
// equal depth join even if their prefixes are spelled differently, and the result takes the first
// line's spelling; a blank line takes the prefix of the line before it.
const Shape kShapes[] = {
    {"attribution over a quote", 72,
     "Le 12/03/2024 \u00e0 10:15, Marie Dupont a \u00e9crit :\n"
     "> Bonjour Jean,\n"
     ">\n"
     "> Voici les points :\n"
     "> - le budget\n"
     "> - le planning\n",
     "Le 12/03/2024 \u00e0 10:15, Marie Dupont a \u00e9crit :\n"
     "> Bonjour Jean,\n"
     ">\n"
     "> Voici les points :\n"
     "> - le budget\n"
     "> - le planning\n"},
    {"question and answer", 30,
     "Pourquoi pas mardi ? Le lundi\n"
     "je ne peux pas.\n"
     "> Est-ce que la r\u00e9union peut\n"
     "> avoir lieu lundi matin ?\n"
     "Non.\n",
     "Pourquoi pas mardi ? Le lundi\n"
     "je ne peux pas.\n"
     "> Est-ce que la r\u00e9union peut\n"
     "> avoir lieu lundi matin ?\n"
     "Non.\n"},
    {"quote filled to the width, prefix on every line", 24,
     "> un deux trois quatre cinq six sept huit neuf dix\n",
     "> un deux trois quatre\n"
     "> cinq six sept huit\n"
     "> neuf dix\n"},
    {"Gmail attribution, the quote joined", 72,
     "On Tue, Mar 12, 2024 at 10:15 AM Marie Dupont <marie@example.com> wrote:\n"
     "> Hi Jean,\n"
     "> the figures are\n"
     "> in the attachment.\n",
     "On Tue, Mar 12, 2024 at 10:15 AM Marie Dupont <marie@example.com> wrote:\n"
     "> Hi Jean, the figures are in the attachment.\n"},
    {"Outlook header block", 72,
     "Merci.\n"
     "\n"
     "-----Message d'origine-----\n"
     "De : Marie Dupont\n"
     "Envoy\u00e9 : mardi 12 mars 2024 10:15\n"
     "\u00c0 : Jean Martin\n"
     "Objet : Budget\n"
     "\n"
     "Bonjour Jean,\n",
     "Merci.\n"
     "\n"
     "-----Message d'origine-----\n"
     "De : Marie Dupont\n"
     "Envoy\u00e9 : mardi 12 mars 2024 10:15\n"
     "\u00c0 : Jean Martin\n"
     "Objet : Budget\n"
     "\n"
     "Bonjour Jean,\n"},
    {"forwarded and quoted header blocks", 30,
     "> -------- Message transf\u00e9r\u00e9 --------\n"
     "> Sujet : Budget de l'ann\u00e9e prochaine\n"
     "> Date : 12/03/2024\n"
     ">\n"
     "> Le texte transf\u00e9r\u00e9\n"
     "> suit.\n"
     "________________________________\n"
     "From: Marie\n"
     "Sent: Tuesday\n",
     "> -------- Message transf\u00e9r\u00e9 --------\n"
     "> Sujet : Budget de l'ann\u00e9e prochaine\n"
     "> Date : 12/03/2024\n"
     ">\n"
     "> Le texte transf\u00e9r\u00e9 suit.\n"
     "________________________________\n"
     "From: Marie\n"
     "Sent: Tuesday\n"},
    {"three levels, spaced and not", 72,
     "Oui.\n"
     "> Et toi ?\n"
     "> > Moi,\n"
     ">> je viens.\n"
     "> > > On y va\n"
     ">>> demain ?\n"
     ">>>\n"
     ">>> Paul\n",
     "Oui.\n"
     "> Et toi ?\n"
     "> > Moi, je viens.\n"
     "> > > On y va demain ?\n"
     "> > >\n"
     ">>> Paul\n"},
    {"lists of each kind", 72,
     "Voici :\n- tiret\n* \u00e9toile\n+ plus\n\u2022 puce\n\u2013 demi-cadratin\n1. un\n12) douze\na) lettre\nB. lettre\n",
     "Voici :\n- tiret\n* \u00e9toile\n+ plus\n\u2022 puce\n\u2013 demi-cadratin\n1. un\n12) douze\na) lettre\nB. lettre\n"},
    {"list items filled, continuations joined", 20,
     "> - le budget de\n>   l'ann\u00e9e prochaine\n> - le planning\n>   - d\u00e9taill\u00e9\n",
     "> - le budget de\n> l'ann\u00e9e prochaine\n> - le planning\n>   - d\u00e9taill\u00e9\n"},
    {"not list items", 72, "1000. ans\nab) non\n-pas\n", "1000. ans ab) non -pas\n"},
    {"signature kept up to the blank line", 20,
     "Cordialement,\nJean\n-- \nJean Martin\nT\u00e9l. 06 12 34 56 78 poste 12\n\nPS : \u00e0 demain\n",
     "Cordialement, Jean\n-- \nJean Martin\nT\u00e9l. 06 12 34 56 78 poste 12\n\nPS : \u00e0 demain\n"},
    {"quoted signature ends at the change of depth", 72,
     "> merci\n> -- \n> Marie\n> Paris\nBien re\u00e7u\nJean\n",
     "> merci\n> -- \n> Marie\n> Paris\nBien re\u00e7u Jean\n"},
    {"code kept as it is", 30,
     "Essaie ceci :\n    for (int i = 0; i < n; ++i) sum += a[i];\n\tprint(sum)\net dis-moi.\n",
     "Essaie ceci :\n    for (int i = 0; i < n; ++i) sum += a[i];\n\tprint(sum)\net dis-moi.\n"},
    {"a long address is never cut", 30,
     "> Voir https://example.com/un/chemin/tres/long/vers/le/document.pdf pour le reste\n",
     "> Voir\n> https://example.com/un/chemin/tres/long/vers/le/document.pdf\n> pour le reste\n"},
    {"blank runs become one, at the depth before", 72,
     "a\nb\n\n\n\n> c\n>  \n>\n\nd\n",
     "a b\n\n> c\n>\nd\n"},
    {"foreign characters count one column", 12,
     "caf\u00e9 \U0001F600 \u2192 \u00e0 \u4e2d\u6587 fin\n",
     "caf\u00e9 \U0001F600 \u2192 \u00e0\n\u4e2d\u6587 fin\n"},
    {"no line end at the end", 10, "> aaa bbb ccc", "> aaa bbb\r\n> ccc"},
    {"a prefix that leaves no room is only joined", 4, ">>>> a b\n>>>> c\n", ">>>> a b c\n"},
};

TEST(KeepStructure, ReformatsRealShapes) {
    for (const Shape& shape : kShapes) EXPECT_EQ(Reformat(shape.in, shape.width), shape.out) << shape.name;
}

// In the second case ">> " and "> > " are the same depth, so the lines join, and the space already
// before the line end is not doubled. The two blank lines after them, at depths one and zero,
// become a single one written ">>", the depth of the text before. Blank lines at the very start
// also shrink to one.
TEST(KeepStructure, JoinsWithoutFilling) {
    const std::pair<const char*, const char*> cases[] = {
        {"> un deux trois quatre cinq six sept huit neuf\n> dix onze\n",
         "> un deux trois quatre cinq six sept huit neuf dix onze\n"},
        {"Le lundi 4, Paul a \u00e9crit :\n>> Bonjour \n> > tous\n>\n\nfin",
         "Le lundi 4, Paul a \u00e9crit :\n>> Bonjour tous\n>>\nfin"},
        {"- a\n  b\n- c\nd\n\n    code\ne\n", "- a b\n- c d\n\n    code\ne\n"},
        {"", ""},
        {"\n\n\nx", "\nx"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Join(in), out) << in;
}

TEST(KeepStructure, LineEndsAsTheTextHasThem) {
    // The line ends that come with the lines stay; the breaks take the form of the first one.
    EXPECT_EQ(Reformat("> un deux trois\r\n> quatre\r\n\r\nfin", 12), "> un deux\r\n> trois\r\n> quatre\r\n>\r\nfin");
    // The first line end is LF, so the breaks put in are LF, while the CR LF that ends the input
    // stays as it came.
    EXPECT_EQ(Reformat("> un deux trois\n> quatre\r\n", 12), "> un deux\n> trois\n> quatre\r\n");
    // With no line end in the text to copy, the break is CR LF.
    EXPECT_EQ(Reformat("un deux trois", 8), "un deux\r\ntrois");
    // A flag's index is the value of its Operation less one, so the order of the list matters.
    const OperationSet chain{false, true, false, false, false, false, true, true};
    // Filling comes before quoting: "> a b" is exactly 5 columns, and the added mark then takes
    // the line to 7. The empty piece after the last LF gets a mark too, hence the "> " at the end.
    EXPECT_EQ(RunChain(chain, FromUtf8("> a b c\nd\n"), Keeping(5)).ToUtf8(), "> > a b\n> > c\n> d\n> ");
}

// The sample holds quote marks, list items and a signature, which the structure mode would treat
// specially. With the flag off, the results must equal those of the plain functions; the 20 passed
// directly has to match the width in the options.
TEST(KeepStructure, OffGivesTheJoinedAndFilledText) {
    Options off = Keeping(20);
    off.KeepStructure = false;
    const Text text = FromUtf8("> - un\n> - deux\n-- \nJean\n");
    EXPECT_EQ(RunOperation(Operation::ReformatParagraphs, text, off), ReformatParagraphs(text, 20));
    EXPECT_EQ(RunOperation(Operation::RemoveLineBreaks, text, off), RemoveLineBreaks(text));
}

// A word of a message and the depth of the line that holds it.
using Words = std::vector<std::pair<int, std::string>>;

// Counts the leading ">" marks and sets body to the index just after the prefix. "> > x" gives
// depth 2 and body 4, ">> x" depth 2 and body 3. A line that starts with a space has depth 0, even
// if a ">" follows.
int DepthOf(std::string_view line, std::size_t& body) {
    int depth = 0;
    body = 0;
    while (body < line.size() && line[body] == '>') {
        ++depth;
        ++body;
        // At most one space belongs to each mark; further ones are the body's own indentation, as
        // in ">   - x", where body is 2.
        if (body < line.size() && line[body] == ' ') ++body;
    }
    return depth;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With <= a text that ends in LF yields a last empty line, and an empty text yields one empty
    // line. For the final piece lf is the text's size, so start passes it and the loop ends.
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) lf = text.size();
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

// Drops spacing, line ends and blank lines, and keeps the order of the words and their depths. Two
// texts that differ only in where their lines break therefore compare equal.
Words WordsOf(const std::string& text) {
    Words words;
    for (const std::string& line : LinesOf(text)) {
        std::size_t k = 0;
        // Moves k past the prefix, so quote marks never count as words.
        const int depth = DepthOf(line, k);
        while (k < line.size()) {
            if (line[k] == ' ' || line[k] == '\t') {
                ++k;
                continue;
            }
            const std::size_t from = k;
            while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
            words.emplace_back(depth, line.substr(from, k - from));
        }
    }
    return words;
}

// Messages of quoted paragraphs at three depths, with lists, code, signatures and long words.
std::string Message(std::mt19937& random) {
    // The array must keep ten entries to match pick(10) below.
    const char* words[] = {"le", "budget", "de", "l'ann\u00e9e", "caf\u00e9", "\U0001F600", "a",
                           "r\u00e9union", "https://example.com/a/very/long/path/to/a/document", "mardi"};
    // Two spellings of each depth from 0 to 3. One is drawn for each line, so neighbouring lines
    // of the same depth may be spelled differently.
    const char* prefixes[][2] = {{"", ""}, {"> ", "> "}, {"> > ", ">> "}, {"> > > ", ">>>"}};
    // Gives 0 to n - 1 straight from the generator. The standard fixes the output of mt19937 but
    // not that of its distributions, so a seed gives the same messages with any library.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string text;
    int depth = pick(4);
    for (int line = pick(30); line >= 0; --line) {
        if (pick(4) == 0) depth = pick(4);
        text += prefixes[depth][pick(2)];
        // The blank, code and signature cases skip the words added below the switch; list markers
        // and the default go on to them. Each path ends its line with LF, so a message has at
        // least one and its filled form breaks with LF too.
        switch (pick(8)) {
        case 0: text += "\n"; continue;  // blank
        case 1: text += "- "; break;
        case 2: text += "  x = 1;\n"; continue;  // code, or a list item's continuation
        case 3: return text + "-- \n" + std::string(prefixes[depth][0]) + "Jean\n";  // up to the end
        case 4: text += "2) "; break;
        default: break;
        }
        // One to twelve words, with no space after the last.
        for (int k = pick(12) + 1; k > 0; --k) text += std::string(words[pick(10)]) + (k > 1 ? " " : "");
        text += "\n";
    }
    return text;
}

TEST(KeepStructure, KeepsEveryWordAtItsDepthWithinTheWidth) {
    std::mt19937 random(16);
    for (int round = 0; round < 400; ++round) {
        const std::string message = Message(random);
        // Widths run from 16 to 75. The longest line kept as it is, "  x = 1;" behind "> > > ",
        // takes 14 columns; a longer one would fail the width check below.
        const int width = 16 + round % 60;
        const std::string filled = Reformat(message, width);
        EXPECT_EQ(WordsOf(filled), WordsOf(message)) << message;
        EXPECT_EQ(WordsOf(Join(message)), WordsOf(message)) << message;
        for (const std::string& line : LinesOf(filled)) {
            const Text text = FromUtf8(line);
            // Length counts one unit per character, so accents and the emoji take one column here,
            // as they do in the filling.
            if (static_cast<int>(text.Length()) <= width) continue;
            std::size_t body = 0;
            DepthOf(line, body);
            const std::string rest = line.substr(body);
            // A line may exceed the width only if a single word follows its prefix and any leading
            // spaces: past those, no space is left where it could have been broken.
            EXPECT_EQ(rest.find_first_of(" \t", rest.find_first_not_of(' ')), std::string::npos) << line;
        }
        // Quoted after: every word one level deeper.
        const OperationSet chain{false, false, false, false, false, false, true, true};
        Words deeper = WordsOf(message);
        for (auto& word : deeper) ++word.first;
        EXPECT_EQ(WordsOf(RunChain(chain, FromUtf8(message), Keeping(width)).ToUtf8()), deeper) << message;
    }
}

TEST(KeepStructure, ALongMessageLosesNothingBetweenThePiecesOfItsResult) {
    // Far longer than a piece of the result: what is written at each piece's edge is whole.
    std::mt19937 random(17);
    // Each message ends in LF, so appending another never merges two lines. A signature, which
    // ends a single message, now has more text after it.
    std::string message;
    while (message.size() < 600000) message += Message(random);
    // Width 0 stands for joining without filling. At 9, a "> > > " prefix leaves three columns, so
    // many words overrun; only the words and their depths are compared here.
    for (const int width : {0, 9, 72}) {
        const std::string result = width ? Reformat(message, width) : Join(message);
        EXPECT_EQ(WordsOf(result), WordsOf(message)) << width;
    }
}

}  // namespace
}  // namespace tes::test
