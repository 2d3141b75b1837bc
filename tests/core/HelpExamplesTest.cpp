// The help's examples, run through the core: every before/after pair that the pages show is what
// the operation, or the custom chain, does to the text on the clipboard.
//
// An example is a <pre class="avant"> that names what runs on it, followed by nothing but
// white space and a <pre class="apres">:
//   <pre class="avant" data-operation="6">...</pre>
//   <pre class="apres">...</pre>
// data-chain="2,5" names the custom button's operations instead; data-width and
// data-quote-symbol give the settings when they are not the defaults, and data-structure="1"
// the message's structure kept. Every <pre> of the pages must belong to such a pair, so that no
// example escapes this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Controls.h"
#include "Dialogs.h"
#include "Operations.h"

#ifndef TES_HELP_DIR
#error "TES_HELP_DIR must name the help's folder"
#endif

namespace tes::test {
namespace {

// What a page holds that this reader cannot read exactly.
class PageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::filesystem::path Utf8Path(std::string_view utf8) { return std::u8string(utf8.begin(), utf8.end()); }

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// The value of a numeric reference's digits, or nothing when they are not all digits of the base.
std::optional<char32_t> NumberOf(std::string_view digits, int base) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char d : digits) {
        const int v = d >= '0' && d <= '9'                 ? d - '0'
                      : base == 16 && d >= 'a' && d <= 'f' ? d - 'a' + 10
                      : base == 16 && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                           : -1;
        if (v < 0) return std::nullopt;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(v);
    }
    return static_cast<char32_t>(value);
}

// The text that HTML shows for the characters of an element or an attribute (UTF-8), each
// line end as CR LF. It knows the references that the pages use; any other reference, a bare
// "&", and a tag inside the text are errors rather than guesses.
std::string Unescape(std::string_view html) {
    static const std::map<std::string_view, char32_t> kNamed = {
        {"lt", U'<'}, {"gt", U'>'}, {"amp", U'&'}, {"quot", U'"'}};
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') throw PageError("a tag inside an example's text");
        if (c == '\n') {
            out += "\r\n";
            continue;
        }
        if (c != '&') {
            out += c;
            continue;
        }
        const std::size_t semicolon = html.find(';', i);
        const std::string_view name =
            html.substr(i + 1, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - i - 1);
        if (semicolon == std::string_view::npos || name.empty() ||
            name.find_first_of(" \t\n&<") != std::string_view::npos)
            throw PageError("a \"&\" that starts no reference: write &amp;");
        std::optional<char32_t> value;
        if (name.size() >= 2 && name[0] == '#' && (name[1] == 'x' || name[1] == 'X')) {
            value = NumberOf(name.substr(2), 16);
        } else if (name[0] == '#') {
            value = NumberOf(name.substr(1), 10);
        } else if (const auto named = kNamed.find(name); named != kNamed.end()) {
            value = named->second;
        } else {
            throw PageError("a reference that this reader does not know: &" + std::string(name) + ";");
        }
        // HTML reads the references of 128 to 159 as Windows-1252's characters, not as the
        // code points: such a reference would not show what it seems to say.
        if (!value || *value == 0 || (*value >= 0x80 && *value <= 0x9F) || (*value >= 0xD800 && *value <= 0xDFFF) ||
            *value > 0x10FFFF)
            throw PageError("a numeric reference that names no character exactly: &" + std::string(name) + ";");
        AppendCodePoint(*value, out);
        i = semicolon;
    }
    return out;
}

// The same, naming the line of the page on an error.
std::string Unescape(std::string_view html, const std::string& line) {
    try {
        return Unescape(html);
    } catch (const PageError& e) {
        throw PageError(line + e.what());
    }
}

// The text with each CR LF shown as "⏎" and a line break, for failure messages.
std::string Shown(std::string_view text) {
    std::string out = "    ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\r\n") {
            out += "\u23CE\n    ";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Example {
    std::string where;  // page, line and rank, for messages
    std::optional<Operation> operation;  // one button's operation...
    OperationSet chain{};                // ...or, when there is none, the custom button's
    Options options;
    std::string before, after;  // UTF-8, line ends as CR LF
};

// A <pre> element: its attributes and its text, still as HTML.
struct Pre {
    std::size_t start, end;  // from its "<" to past its "</pre>"
    int line;
    std::map<std::string, std::string> attributes;  // values unescaped
    std::string_view content;
};

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix) {
    if (at + prefix.size() > s.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
        if (Lower(s[at + k]) != prefix[k]) return false;
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f'; }

// Every <pre> of the page, in order.
std::vector<Pre> FindPres(std::string_view page) {
    std::vector<Pre> pres;
    for (std::size_t at = 0; at < page.size(); ++at) {
        if (!StartsWithNoCase(page, at, "<pre") || at + 4 >= page.size() ||
            !(IsSpace(page[at + 4]) || page[at + 4] == '>' || page[at + 4] == '/'))
            continue;
        Pre pre{at, 0, static_cast<int>(std::count(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1,
                {}, {}};
        const std::string line = "line " + std::to_string(pre.line) + ": ";
        std::size_t i = at + 4;
        for (;;) {
            while (i < page.size() && IsSpace(page[i])) ++i;
            if (i >= page.size()) throw PageError(line + "a <pre> tag that does not end");
            if (page[i] == '>') break;
            const std::size_t nameStart = i;
            while (i < page.size() && (std::isalnum(static_cast<unsigned char>(page[i])) || page[i] == '-')) ++i;
            std::string name(page.substr(nameStart, i - nameStart));
            std::transform(name.begin(), name.end(), name.begin(), Lower);
            if (name.empty() || i + 1 >= page.size() || page[i] != '=' || (page[i + 1] != '"' && page[i + 1] != '\''))
                throw PageError(line + "write the <pre>'s attributes as name=\"value\"");
            const char quote = page[i + 1];
            const std::size_t close = page.find(quote, i + 2);
            if (close == std::string_view::npos) throw PageError(line + "an attribute's value that does not end");
            if (!pre.attributes.emplace(name, Unescape(page.substr(i + 2, close - i - 2), line)).second)
                throw PageError(line + "the attribute " + name + " twice");
            i = close + 1;
        }
        const std::size_t contentStart = i + 1;
        std::size_t close = contentStart;
        while (close < page.size() && !StartsWithNoCase(page, close, "</pre")) ++close;
        if (close >= page.size()) throw PageError(line + "a <pre> that is not closed");
        const std::size_t closeEnd = page.find('>', close);
        if (closeEnd == std::string_view::npos) throw PageError(line + "a </pre> tag that does not end");
        pre.content = page.substr(contentStart, close - contentStart);
        // HTML drops a line break that follows the start tag at once.
        if (pre.content.starts_with('\n')) pre.content.remove_prefix(1);
        pre.end = closeEnd + 1;
        pres.push_back(pre);
        at = pre.end - 1;
    }
    return pres;
}

int OperationNumber(std::string_view digits, const std::string& line) {
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '0' + kOperationCount) return digits[0] - '0';
    throw PageError(line + "no operation number: \"" + std::string(digits) + "\"");
}

// The examples of one page (its text with line ends as LF).
std::vector<Example> ReadExamples(const std::string& pageName, std::string_view page) {
    std::vector<Example> examples;
    const std::vector<Pre> pres = FindPres(page);
    // Each example takes two blocks: the one before and the one after.
    for (std::size_t k = 0; k < pres.size(); k += 2) {
        const Pre& before = pres[k];
        const std::string line = "line " + std::to_string(before.line) + ": ";
        auto attributes = before.attributes;
        auto take = [&attributes](const std::string& name) {
            std::optional<std::string> value;
            if (auto found = attributes.find(name); found != attributes.end()) {
                value = found->second;
                attributes.erase(found);
            }
            return value;
        };
        const std::optional<std::string> cls = take("class");
        if (cls == "apres") throw PageError(line + "a <pre class=\"apres\"> with no <pre class=\"avant\"> before it");
        if (cls != "avant")
            throw PageError(line + "a <pre> that is no marked example: give it class=\"avant\" and data-operation "
                                   "or data-chain, and a <pre class=\"apres\"> after it");

        const std::optional<std::string> operation = take("data-operation");
        const std::optional<std::string> chain = take("data-chain");
        Example example;
        example.where = pageName + ", line " + std::to_string(before.line) + ", example " +
                        std::to_string(examples.size() + 1) +
                        (operation ? " (operation " + *operation + ")" : chain ? " (chain " + *chain + ")" : "");
        if (operation.has_value() == chain.has_value())
            throw PageError(line + "an example names either data-operation or data-chain");
        OperationSet runs{};
        if (operation) {
            example.operation = static_cast<Operation>(OperationNumber(*operation, line));
            runs[static_cast<std::size_t>(*example.operation) - 1] = true;
        } else {
            std::string_view rest = *chain;
            for (;;) {
                const std::size_t comma = rest.find(',');
                const int n = OperationNumber(rest.substr(0, comma), line);
                if (std::exchange(example.chain[static_cast<std::size_t>(n) - 1], true))
                    throw PageError(line + "a chain that names an operation twice");
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            runs = example.chain;
        }
        // The settings, as the settings dialog can store them, and only where they count.
        if (const auto width = take("data-width")) {
            if (!Chosen(runs, Operation::ReformatParagraphs))
                throw PageError(line + "data-width on an example that does not reformat");
            if (width->empty() || width->size() > 3 ||
                !std::all_of(width->begin(), width->end(), [](char d) { return d >= '0' && d <= '9'; }))
                throw PageError(line + "data-width is no number");
            example.options.LineWidth = std::stoi(*width);
            if (example.options.LineWidth < kLeastLineWidth || example.options.LineWidth > kGreatestLineWidth)
                throw PageError(line + "a data-width that the settings cannot hold");
        }
        if (const auto symbol = take("data-quote-symbol")) {
            if (!Chosen(runs, Operation::AddQuoteMarks))
                throw PageError(line + "data-quote-symbol on an example that adds no quote symbol");
            const auto text = Text::FromUtf8(*symbol);
            if (!text || text->Empty() || text->Length() > kQuoteSymbolCapacity)
                throw PageError(line + "a data-quote-symbol that the settings cannot hold");
            example.options.QuoteSymbol = *text;
        }
        if (const auto structure = take("data-structure")) {
            if (!Chosen(runs, Operation::RemoveLineBreaks) && !Chosen(runs, Operation::ReformatParagraphs))
                throw PageError(line + "data-structure on an example that neither joins nor reformats");
            if (*structure != "1") throw PageError(line + "data-structure is \"1\" or absent");
            example.options.KeepStructure = true;
        }
        if (!attributes.empty()) throw PageError(line + "an attribute that no example has: " + attributes.begin()->first);

        // The result follows, with nothing but white space between.
        if (k + 1 == pres.size() || pres[k + 1].attributes.find("class") == pres[k + 1].attributes.end() ||
            pres[k + 1].attributes.at("class") != "apres" ||
            !std::all_of(page.begin() + static_cast<std::ptrdiff_t>(before.end),
                         page.begin() + static_cast<std::ptrdiff_t>(pres[k + 1].start), IsSpace))
            throw PageError(line + "an example with no <pre class=\"apres\"> right after it");
        if (pres[k + 1].attributes.size() != 1)
            throw PageError("line " + std::to_string(pres[k + 1].line) + ": a <pre class=\"apres\"> takes no other attribute");
        example.before = Unescape(before.content, line);
        example.after = Unescape(pres[k + 1].content, "line " + std::to_string(pres[k + 1].line) + ": ");
        examples.push_back(std::move(example));
    }
    return examples;
}

struct Help {
    std::vector<std::string> errors;
    std::vector<Example> examples;
};

// The pages of the help's project, each read once.
const Help& ReadHelp() {
    static const Help help = [] {
        Help h;
        const std::filesystem::path folder = Utf8Path(TES_HELP_DIR);
        const auto project = ReadFile(folder / "Tessarel.xml");
        if (!project) {
            h.errors.push_back("cannot read Tessarel.xml in " + std::string(TES_HELP_DIR));
            return h;
        }
        // The pages that chmcmd compiles: the values of <FileNameN Value="...">.
        std::set<std::string> listed;
        for (std::size_t at = project->find("<FileName"); at != std::string::npos; at = project->find("<FileName", at + 1)) {
            const std::size_t value = project->find("Value=\"", at);
            const std::size_t close = value == std::string::npos ? value : project->find('"', value + 7);
            if (close == std::string::npos) {
                h.errors.push_back("Tessarel.xml: a <FileName> without its Value");
                continue;
            }
            const std::string name = project->substr(value + 7, close - value - 7);
            if (name.ends_with(".html") || name.ends_with(".htm")) listed.insert(name);
        }
        // A page of the folder that the project leaves out would not be in the help.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::u8string name8 = entry.path().filename().u8string();
            const std::string name(name8.begin(), name8.end());
            if ((name.ends_with(".html") || name.ends_with(".htm")) && !listed.contains(name))
                h.errors.push_back(name + ": a page that Tessarel.xml does not list");
        }
        if (error) h.errors.push_back("cannot list " + std::string(TES_HELP_DIR) + ": " + error.message());
        for (const std::string& name : listed) {
            auto page = ReadFile(folder / Utf8Path(name));
            if (!page) {
                h.errors.push_back(name + ": listed in Tessarel.xml but cannot be read");
                continue;
            }
            // HTML reads CR LF and a lone CR as LF.
            std::string lf;
            for (std::size_t i = 0; i < page->size(); ++i) {
                if ((*page)[i] == '\r') {
                    lf += '\n';
                    if (i + 1 < page->size() && (*page)[i + 1] == '\n') ++i;
                } else {
                    lf += (*page)[i];
                }
            }
            try {
                for (Example& example : ReadExamples(name, lf)) h.examples.push_back(std::move(example));
            } catch (const PageError& e) {
                h.errors.push_back(name + ", " + e.what());
            }
        }
        return h;
    }();
    return help;
}

TEST(HelpExamples, UnescapeReadsExactlyTheReferencesThePagesUse) {
    struct Case {
        std::string_view html, text;
    };
    const Case cases[] = {
        {"&gt; a &lt; b &amp;amp; &quot;c&quot;", "> a < b &amp; \"c\""},
        {"caf&#233; &#xE9;&#XE9; &#8212;", "caf\u00e9 \u00e9\u00e9 \u2014"},
        {"une\nligne\n", "une\r\nligne\r\n"},
        {"a &#x1F600; b", "a \U0001F600 b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Unescape(c.html), c.text) << c.html;
    // What it cannot read exactly, it refuses: an unknown name, a bare "&", a reference that
    // HTML reads as another character, a tag.
    for (std::string_view html : {"&nbsp;", "&eacute;", "a & b", "&amp", "&#;", "&#x;", "&#151;", "&#0;",
                                  "&#xD800;", "&#x110000;", "&#12a;", "<b>gras</b>"})
        EXPECT_THROW(Unescape(html), PageError) << html;
}

TEST(HelpExamples, EveryPreOfThePagesIsAMarkedExample) {
    for (const std::string& error : ReadHelp().errors) ADD_FAILURE() << error;
}

TEST(HelpExamples, EachOperationHasAnExample) {
    // The contents promise an example of each of the eight operations; none found at all
    // would mean the pages were not read.
    const auto& examples = ReadHelp().examples;
    ASSERT_FALSE(examples.empty()) << "no example found in " << TES_HELP_DIR;
    for (int n = 1; n <= kOperationCount; ++n) {
        EXPECT_TRUE(std::any_of(examples.begin(), examples.end(),
                                [n](const Example& e) { return e.operation == static_cast<Operation>(n); }))
            << "no example of operation " << n;
    }
}

TEST(HelpExamples, EachOperationHasItsSectionWhereTheTableSays) {
    const auto page = ReadFile(Utf8Path(TES_HELP_DIR) / "operations.html");
    ASSERT_TRUE(page.has_value()) << "cannot read operations.html in " << TES_HELP_DIR;
    for (const OperationInfo& info : kOperations) {
        // The section's heading carries the anchor and begins with the operation's number.
        const std::string heading =
            "<h2 id=\"" + std::string(info.helpAnchor) + "\">" + std::to_string(static_cast<int>(info.operation)) + ". ";
        EXPECT_NE(page->find(heading), std::string::npos) << "operations.html has no " << heading;
    }
}

TEST(HelpExamples, TheKeyboardPageGivesEachButtonsKey) {
    const auto page = ReadFile(Utf8Path(TES_HELP_DIR) / "clavier.html");
    ASSERT_TRUE(page.has_value()) << "cannot read clavier.html in " << TES_HELP_DIR;
    for (const ControlDesign& design : kControls) {
        if (!IsToolBarButton(design.control)) continue;
        // A row of the table: the key, then the button's name (an operation's after its number).
        const std::string row = "<tr><td>" + std::string(design.shortcut.text) + "</td><td>";
        const std::size_t at = page->find(row);
        ASSERT_NE(at, std::string::npos) << "clavier.html has no row for " << design.shortcut.text;
        const std::size_t end = page->find("</td></tr>", at);
        EXPECT_TRUE(page->substr(at, end - at).ends_with(design.label)) << page->substr(at, end - at);
    }
}

TEST(HelpExamples, EachExampleIsWhatTheCoreDoes) {
    const auto& examples = ReadHelp().examples;
    ASSERT_FALSE(examples.empty()) << "no example found in " << TES_HELP_DIR;
    for (const Example& example : examples) {
        const auto before = Text::FromUtf8(example.before);
        ASSERT_TRUE(before.has_value()) << example.where << ": the text is not UTF-8";
        const Text result = example.operation ? RunOperation(*example.operation, *before, example.options)
                                              : RunChain(example.chain, *before, example.options);
        const std::string got = result.ToUtf8();
        if (got != example.after)
            ADD_FAILURE() << example.where << ": the help shows\n"
                          << Shown(example.after) << "\nbut the program gives\n"
                          << Shown(got);
    }
}

}  // namespace
}  // namespace tes::test
