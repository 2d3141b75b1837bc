#include "Filter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "../text/Operations.h"
#include "../text/Transforms.h"

namespace tes {

const char kUsage[] =
    "usage : tessarel OP\xC3\x89RATION [--width N] [--quote-symbol S] [--utf8] < entr\xC3\xA9"
    "e > sortie\n"
    "\n"
    "OP\xC3\x89RATION :\n"
    "  remove-quote-marks       supprime les signes > en d\xC3\xA9"
    "but de ligne\n"
    "  add-quote-marks          rajoute le symbole de citation au d\xC3\xA9"
    "but de chaque ligne\n"
    "  remove-line-breaks       supprime les retours \xC3\xA0 la ligne dans les paragraphes\n"
    "  remove-soft-breaks       supprime les signes = de fin de ligne\n"
    "  decode-html-entities     remplace les caract\xC3\xA8res HTML cod\xC3\xA9s (&eacute; &#233;)\n"
    "  decode-quoted-printable  remplace les codes Quoted-Printable par leurs caract\xC3\xA8res\n"
    "  strip-eight-bit          remplace les caract\xC3\xA8res 8 bits par des caract\xC3\xA8res 7 bits\n"
    "  reformat-paragraphs      reformate les paragraphes \xC3\xA0 la largeur choisie\n"
    "  chain LISTE              les op\xC3\xA9rations num\xC3\xA9rot\xC3\xA9"
    "es de LISTE (par exemple 1,3,8),\n"
    "                           dans l'ordre 1 \xC3\xA0 8 (2 apr\xC3\xA8s 3, 4 et 5), comme le bouton\n"
    "                           personnalis\xC3\xA9\n"
    "\n"
    "Options :\n"
    "  --width N            largeur des lignes, de 1 \xC3\xA0 253 (72 par d\xC3\xA9"
    "faut)\n"
    "  --quote-symbol S     symbole de citation (\"> \" par d\xC3\xA9"
    "faut)\n"
    "  --utf8               entr\xC3\xA9"
    "e et sortie en UTF-8 (sinon en Windows-1252)\n"
    "  --help               affiche cette aide\n"
    "\n"
    "Les lignes se terminent par CR LF, comme dans le Presse-papiers.\n";

namespace {

struct Request {
    OperationSet operations{};
    Options options;
    bool utf8 = false;
    std::string quoteSymbol = "> ";
};

std::optional<Operation> OperationNamed(std::string_view name) {
    for (const OperationInfo& info : kOperations)
        if (info.name == name) return info.operation;
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

// Parses "1,3,8" into the chosen set; returns false on anything else.
bool ParseChain(std::string_view list, OperationSet& chosen) {
    if (list.empty()) return false;
    while (true) {
        const std::size_t comma = list.find(',');
        const auto number = ParseInt(list.substr(0, comma));
        if (!number || *number < 1 || *number > kOperationCount)
            return false;
        chosen[static_cast<std::size_t>(*number - 1)] = true;
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

// Parses the arguments; on an error sets it and returns nothing.
std::optional<Request> Parse(const std::vector<std::string>& args, std::string& error) {
    Request request;
    bool haveOperation = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        // "--option=value" is taken as "--option value".
        std::string arg = args[k];
        std::string attached;
        bool hasAttached = false;
        if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
            hasAttached = true;
        }
        auto value = [&](const char* option) -> const std::string* {
            if (hasAttached) return &attached;
            if (k + 1 < args.size()) return &args[++k];
            error = std::string("valeur manquante apr\xC3\xA8s ") + option;
            return nullptr;
        };
        if (arg == "--utf8" && !hasAttached) {
            request.utf8 = true;
        } else if (arg == "--width") {
            const std::string* v = value("--width");
            if (!v) return std::nullopt;
            const auto width = ParseInt(*v);
            if (!width || *width < 1 || *width > 253) {
                error = "largeur invalide : \xC2\xAB " + *v + " \xC2\xBB (un nombre de 1 \xC3\xA0 253 est attendu)";
                return std::nullopt;
            }
            request.options.LineWidth = *width;
        } else if (arg == "--quote-symbol") {
            const std::string* v = value("--quote-symbol");
            if (!v) return std::nullopt;
            request.quoteSymbol = *v;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "option inconnue : \xC2\xAB " + args[k] + " \xC2\xBB";
            return std::nullopt;
        } else if (haveOperation) {
            error = "argument en trop : \xC2\xAB " + arg + " \xC2\xBB";
            return std::nullopt;
        } else if (arg == "chain") {
            const std::string* v = value("chain");
            if (!v) return std::nullopt;
            if (!ParseChain(*v, request.operations)) {
                error = "liste d'op\xC3\xA9rations invalide : \xC2\xAB " + *v +
                        " \xC2\xBB (des num\xC3\xA9ros de 1 \xC3\xA0 8 s\xC3\xA9par\xC3\xA9s par des virgules)";
                return std::nullopt;
            }
            haveOperation = true;
        } else if (const auto op = OperationNamed(arg)) {
            request.operations[static_cast<std::size_t>(static_cast<int>(*op) - 1)] = true;
            haveOperation = true;
        } else {
            error = "op\xC3\xA9ration inconnue : \xC2\xAB " + arg + " \xC2\xBB";
            return std::nullopt;
        }
    }
    if (!haveOperation) {
        error = "aucune op\xC3\xA9ration indiqu\xC3\xA9" "e (tessarel --help pour l'aide)";
        return std::nullopt;
    }
    return request;
}

// Writes units to the sink: Windows-1252 bytes as they are, or UTF-8 a slice at a time, so
// that the UTF-8 form never sits whole in memory. Remembers a failed write.
class Writer {
public:
    Writer(bool utf8, const OutputSink& sink) : utf8_(utf8), sink_(sink) {}
    template <class U>
    void Put(std::basic_string_view<U> units) {
        if constexpr (sizeof(U) == 1) {
            if (!utf8_) {
                ok_ = ok_ && sink_(units);
                return;
            }
        }
        constexpr std::size_t kSlice = 1 << 16;
        for (std::size_t i = 0; ok_ && i < units.size(); i += kSlice) {
            chunk_.clear();
            AppendUtf8(units.substr(i, kSlice), chunk_);
            ok_ = sink_(chunk_);
        }
    }
    bool Ok() const { return ok_; }

private:
    bool utf8_;
    const OutputSink& sink_;
    std::string chunk_;
    bool ok_ = true;
};

constexpr std::size_t kPiece = 1 << 20;  // units of input per piece of a streamed stage

template <class U>
void StreamAddQuoteMarks(std::basic_string_view<U> in, std::basic_string_view<U> symbol, Writer& writer) {
    // Quote marks depend on nothing but the line feeds, so pieces can be cut anywhere; each
    // piece's output after the first starts with a symbol that belongs to no line. With a short
    // symbol, a buffer for the worst case (a line feed in every unit) costs only address space
    // and saves counting the line feeds of every piece first.
    Units<U> out;
    const bool shortSymbol = symbol.size() <= 16;
    if (shortSymbol) out.Reserve(kPiece * (1 + symbol.size()) + symbol.size());
    std::size_t from = 0;
    do {
        const std::basic_string_view<U> piece = in.substr(from, kPiece);
        if (!shortSymbol) out.Reserve(AddQuoteMarksSize(piece, symbol.size()));
        const std::size_t n = AddQuoteMarks(piece, symbol, out.data());
        const std::size_t skip = from == 0 ? 0 : symbol.size();
        writer.Put(std::basic_string_view<U>(out.data() + skip, n - skip));
        from += piece.size();
    } while (from < in.size() && writer.Ok());
}

template <class U>
void StreamFillLines(std::basic_string_view<U> in, int width, Writer& writer) {
    // Every line end of the input ends a line of the output and starts afresh, so pieces are
    // cut just after one.
    Units<U> out;
    std::size_t from = 0;
    do {
        std::size_t to = in.size();
        for (std::size_t cr = FindUnit(in, U('\r'), std::min(in.size(), from + kPiece)); cr + 1 < in.size();
             cr = FindUnit(in, U('\r'), cr + 1)) {
            if (in[cr + 1] == U('\n')) {
                to = cr + 2;
                break;
            }
        }
        const std::basic_string_view<U> piece = in.substr(from, to - from);
        out.Reserve(FillLinesSize(piece.size(), width));
        writer.Put(std::basic_string_view<U>(out.data(), FillLines(piece, width, out.data())));
        from = to;
    } while (from < in.size() && writer.Ok());
}

bool AsksForHelp(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end();
}

}  // namespace

int CheckArguments(const std::vector<std::string>& args, bool& help, std::string& error) {
    help = AsksForHelp(args);
    if (help) return kExitOk;
    return Parse(args, error) ? kExitOk : kExitUsage;
}

int RunFilter(const std::vector<std::string>& args, Units<char> input, const OutputSink& sink, std::string& error) {
    if (AsksForHelp(args)) return sink(kUsage) ? kExitOk : kExitInput;
    std::optional<Request> request = Parse(args, error);
    if (!request) return kExitUsage;

    // The quote symbol comes in UTF-8 from the command line; without --utf8 it must fit the
    // Windows-1252 output.
    Text::Utf8Error bad{};
    const auto symbol = Text::FromUtf8(std::string_view(request->quoteSymbol), &bad);
    if (!symbol || (!request->utf8 && symbol->IsWide())) {
        error = "symbole de citation invalide : il doit s'\xC3\xA9"
                "crire en Windows-1252 (ou utilisez --utf8)";
        return kExitUsage;
    }
    request->options.QuoteSymbol = *symbol;

    if (const std::size_t nul = FindUnit(input.View(), '\0', 0); nul < input.size()) {
        error = "octet NUL dans l'entr\xC3\xA9" "e \xC3\xA0 l'octet " + std::to_string(nul);
        return kExitInput;
    }
    Text text;
    if (request->utf8) {
        auto decoded = Text::FromUtf8(std::move(input), &bad);
        if (!decoded) {
            error = "UTF-8 invalide dans l'entr\xC3\xA9" "e \xC3\xA0 l'octet " + std::to_string(bad.offset);
            return kExitInput;
        }
        text = std::move(*decoded);
    } else {
        text = Text::FromUnits(std::move(input));
    }

    // The last stage, when it lengthens the text, is written a piece at a time as it is made,
    // so that its result never sits whole in memory.
    int last = 0;
    for (int k = 0; k < kOperationCount; ++k)
        if (request->operations[static_cast<std::size_t>(k)]) last = k + 1;
    const bool streamQuotes = last == static_cast<int>(Operation::AddQuoteMarks) &&
                              (text.IsWide() || !request->options.QuoteSymbol.IsWide());
    const bool streamFill = last == static_cast<int>(Operation::ReformatParagraphs);
    OperationSet before = request->operations;
    if (streamQuotes || streamFill) before[static_cast<std::size_t>(last - 1)] = false;
    text = RunChain(before, std::move(text), request->options);

    Writer writer(request->utf8, sink);
    if (streamQuotes) {
        const Text& quoteSymbol = request->options.QuoteSymbol;
        if (text.IsWide()) {
            const Units<char32_t> wideSymbol = quoteSymbol.WidenedUnits();
            StreamAddQuoteMarks(text.Wide(), wideSymbol.View(), writer);
        } else {
            StreamAddQuoteMarks(text.Bytes(), quoteSymbol.Bytes(), writer);
        }
    } else if (streamFill) {
        text = RemoveLineBreaks(std::move(text));
        const int width = ClampLineWidth(request->options.LineWidth);
        text.Visit([&](auto units) { StreamFillLines(units, width, writer); });
    } else {
        text.Visit([&](auto units) { writer.Put(units); });
    }
    const bool written = writer.Ok();
    if (!written) {
        error = "\xC3\xA9" "criture de la sortie impossible";
        return kExitInput;
    }
    return kExitOk;
}

}  // namespace tes
