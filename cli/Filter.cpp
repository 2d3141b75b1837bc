#include "Filter.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "../text/Operations.h"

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
    "                           dans l'ordre 1 \xC3\xA0 8, comme le bouton personnalis\xC3\xA9\n"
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
        const std::string& arg = args[k];
        auto value = [&](const char* option) -> const std::string* {
            if (k + 1 < args.size()) return &args[++k];
            error = std::string("valeur manquante apr\xC3\xA8s ") + option;
            return nullptr;
        };
        if (arg == "--utf8") {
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
            error = "option inconnue : \xC2\xAB " + arg + " \xC2\xBB";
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

}  // namespace

int CheckArguments(const std::vector<std::string>& args, bool& help, std::string& error) {
    help = false;
    for (const std::string& arg : args)
        if (arg == "--help") help = true;
    if (help) return kExitOk;
    return Parse(args, error) ? kExitOk : kExitUsage;
}

int RunFilter(const std::vector<std::string>& args, Units<char> input, const OutputSink& sink, std::string& error) {
    for (const std::string& arg : args) {
        if (arg == "--help") return sink(kUsage) ? kExitOk : kExitInput;
    }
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

    if (const void* nul = std::memchr(input.data(), 0, input.size())) {
        error = "octet NUL dans l'entr\xC3\xA9" "e \xC3\xA0 l'octet " +
                std::to_string(static_cast<const char*>(nul) - input.data());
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

    text = RunChain(request->operations, std::move(text), request->options);

    bool written = true;
    if (!request->utf8) {
        written = sink(text.Bytes());
    } else {
        // Encoded a slice at a time, so that the UTF-8 form never sits whole in memory.
        constexpr std::size_t kSlice = 1 << 16;
        std::string chunk;
        text.Visit([&](auto units) {
            for (std::size_t i = 0; written && i < units.size(); i += kSlice) {
                chunk.clear();
                AppendUtf8(units.substr(i, kSlice), chunk);
                written = sink(chunk);
            }
        });
    }
    if (!written) {
        error = "\xC3\xA9" "criture de la sortie impossible";
        return kExitInput;
    }
    return kExitOk;
}

}  // namespace tes
