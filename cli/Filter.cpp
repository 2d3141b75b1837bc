#include "Filter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "../text/Operations.h"
#include "../text/Transforms.h"

namespace tes {

const char kVersionLine[] = "tessarel " TES_VERSION;

namespace {

std::string AsciiLower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

}  // namespace

std::string ProgramName(std::string_view argv0) {
    if (const std::size_t slash = argv0.find_last_of("/\\"); slash != std::string_view::npos)
        argv0.remove_prefix(slash + 1);
    if (argv0.size() >= 4 && AsciiLower(argv0.substr(argv0.size() - 4)) == ".exe") argv0.remove_suffix(4);
    return argv0.empty() ? "tessarel" : std::string(argv0);
}

std::string Usage(std::string_view program) {
    return "usage : " + std::string(program) +
           " OP\xC3\x89RATION [options] [FICHIER]\n"
           "\n"
           "Lit FICHIER, ou l'entr\xC3\xA9" "e standard sans FICHIER ou avec -, et \xC3\xA9" "crit le r\xC3\xA9sultat\n"
           "sur la sortie standard.\n"
           "\n"
           "OP\xC3\x89RATION, dans l'ordre de la barre d'outils :\n"
           "  1  remove-quote-marks       supprime les signes > en d\xC3\xA9" "but de ligne\n"
           "  2  remove-line-breaks       joint les lignes de chaque paragraphe\n"
           "  3  remove-soft-breaks       supprime les signes = de fin de ligne\n"
           "  4  decode-html-entities     d\xC3\xA9" "code les caract\xC3\xA8res HTML (&eacute; &#233;)\n"
           "  5  decode-quoted-printable  d\xC3\xA9" "code les codes Quoted-Printable (=E9)\n"
           "  6  strip-eight-bit          remplace les caract\xC3\xA8res 8 bits par des 7 bits\n"
           "  7  reformat-paragraphs      reformate les paragraphes \xC3\xA0 la largeur choisie\n"
           "  8  add-quote-marks          met le symbole de citation devant chaque ligne\n"
           "     chain LISTE              les op\xC3\xA9rations num\xC3\xA9rot\xC3\xA9" "es de LISTE (par exemple\n"
           "                              1,3,8), dans l'ordre 1 \xC3\xA0 8 (2 apr\xC3\xA8s 3, 4 et 5),\n"
           "                              comme le bouton personnalis\xC3\xA9\n"
           "\n"
           "Options :\n"
           "  -o, --output FICHIER   \xC3\xA9" "crit dans FICHIER (- : la sortie standard), remplac\xC3\xA9\n"
           "                         une fois le r\xC3\xA9sultat entier obtenu\n"
           "  --encoding CODAGE      codage de l'entr\xC3\xA9" "e et de la sortie : utf-8 (par\n"
           "                         d\xC3\xA9" "faut) ou windows-1252\n"
           "  --utf8                 comme --encoding utf-8\n"
           "  --width N              largeur des lignes, de 1 \xC3\xA0 253 (72 par d\xC3\xA9" "faut)\n"
           "  --quote-symbol S       symbole de citation (\"> \" par d\xC3\xA9" "faut)\n"
           "  -h, --help             affiche cette aide\n"
           "  --version              affiche le nom et la version du programme\n"
           "\n"
           "Une ligne se termine par CR LF ou par LF seul ; la sortie garde les fins de ligne\n"
           "de l'entr\xC3\xA9" "e, et celles qu'ajoute le reformatage prennent la forme de la\n"
           "premi\xC3\xA8re fin de ligne de l'entr\xC3\xA9" "e (CR LF si elle n'en a aucune).\n";
}

namespace {

std::optional<Operation> OperationNamed(std::string_view name) {
    for (const OperationInfo& info : kOperations)
        if (info.name == name) return info.operation;
    return std::nullopt;
}

std::optional<Encoding> EncodingNamed(std::string_view given) {
    const std::string name = AsciiLower(given);
    if (name == "utf-8" || name == "utf8") return Encoding::Utf8;
    if (name == "windows-1252" || name == "cp1252") return Encoding::Windows1252;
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

}  // namespace

std::string Escaped(std::string_view argument) {
    std::string shown;
    char code[8];
    for (std::size_t i = 0; i < argument.size();) {
        const auto byte = static_cast<unsigned char>(argument[i]);
        char32_t cp;
        const std::size_t length = DecodeUtf8Sequence(argument, i, cp);
        if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", byte);  // a control character, or a byte that is not UTF-8
            shown += code;
        } else if ((cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) {
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(cp));  // a control or a line separator
            shown += code;
        } else {
            shown.append(argument.substr(i, length));
        }
        i += length == 0 ? 1 : length;
    }
    return shown;
}

std::string QuotedArgument(std::string_view argument) { return "\xC2\xAB " + Escaped(argument) + " \xC2\xBB"; }

std::string SystemReason(std::error_code error) {
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() == std::generic_category()) {
        struct Reason {
            int value;
            const char* text;
        };
        static constexpr Reason kReasons[] = {
            {ENOENT, "fichier ou dossier introuvable"},
            {EACCES, "acc\xC3\xA8s refus\xC3\xA9"},
            {EPERM, "acc\xC3\xA8s refus\xC3\xA9"},
            {EISDIR, "c'est un dossier"},
            {ENOTDIR, "un \xC3\xA9l\xC3\xA9ment du chemin n'est pas un dossier"},
            {ENOSPC, "disque plein"},
#ifdef EDQUOT
            {EDQUOT, "quota du disque d\xC3\xA9pass\xC3\xA9"},
#endif
            {EROFS, "disque en lecture seule"},
            {EFBIG, "fichier trop grand"},
#ifdef EOVERFLOW
            {EOVERFLOW, "fichier trop grand"},
#endif
            {ENAMETOOLONG, "nom trop long"},
#ifdef ELOOP
            {ELOOP, "trop de liens symboliques"},
#endif
            {EEXIST, "le fichier existe d\xC3\xA9j\xC3\xA0"},
            {EBADF, "flux ferm\xC3\xA9"},
            {EPIPE, "tube ferm\xC3\xA9 par le programme qui le lisait"},
            {EIO, "erreur d'entr\xC3\xA9" "e-sortie"},
            {EMFILE, "trop de fichiers ouverts"},
            {ENFILE, "trop de fichiers ouverts"},
            {ENOMEM, "m\xC3\xA9moire insuffisante"},
            {EBUSY, "fichier occup\xC3\xA9"},
#ifdef ETXTBSY
            {ETXTBSY, "fichier occup\xC3\xA9"},
#endif
            {EXDEV, "le fichier temporaire et la cible sont sur deux disques diff\xC3\xA9rents"},
            {ENODEV, "p\xC3\xA9riph\xC3\xA9rique introuvable"},
            {ENXIO, "p\xC3\xA9riph\xC3\xA9rique introuvable"},
            {EINVAL, "op\xC3\xA9ration invalide sur ce fichier"},
            {EAGAIN, "ressource momentan\xC3\xA9ment indisponible"},
            {EINTR, "appel interrompu"},
            {ESPIPE, "d\xC3\xA9placement impossible dans ce flux"},
        };
        for (const Reason& reason : kReasons)
            if (condition.value() == reason.value) return reason.text;
    }
    return "erreur du syst\xC3\xA8me n\xC2\xB0 " + std::to_string(error.value());
}

std::optional<Command> ParseCommand(const std::vector<std::string>& args, std::string& error) {
    Command command;
    std::string quoteSymbol = "> ";
    bool haveOperation = false, haveInput = false, help = false, version = false;
    // The first error is kept, and the rest is still read for -h, --help and --version.
    error.clear();
    auto fail = [&](std::string message) {
        if (error.empty()) error = std::move(message);
    };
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
            fail(std::string("valeur manquante apr\xC3\xA8s ") + option);
            return nullptr;
        };
        if ((arg == "-h" || arg == "--help") && !hasAttached) {
            help = true;
        } else if (arg == "--version" && !hasAttached) {
            version = true;
        } else if (arg == "--utf8" && !hasAttached) {
            command.encoding = Encoding::Utf8;
        } else if (arg == "--encoding") {
            if (const std::string* v = value("--encoding")) {
                if (const auto encoding = EncodingNamed(*v))
                    command.encoding = *encoding;
                else
                    fail("codage inconnu : " + QuotedArgument(*v) + " (utf-8 ou windows-1252 sont attendus)");
            }
        } else if (arg == "-o" || arg == "--output") {
            if (const std::string* v = value(arg.c_str())) command.output = *v;
        } else if (arg == "--width") {
            if (const std::string* v = value("--width")) {
                const auto width = ParseInt(*v);
                if (width && *width >= 1 && *width <= 253)
                    command.options.LineWidth = *width;
                else
                    fail("largeur invalide : " + QuotedArgument(*v) + " (un nombre de 1 \xC3\xA0 253 est attendu)");
            }
        } else if (arg == "--quote-symbol") {
            if (const std::string* v = value("--quote-symbol")) quoteSymbol = *v;
        } else if (arg.size() > 1 && arg[0] == '-') {
            fail("option inconnue : " + QuotedArgument(args[k]));
        } else if (!haveOperation) {
            haveOperation = true;
            if (arg == "chain") {
                const std::string* v = value("chain");
                if (v && !ParseChain(*v, command.operations))
                    fail("liste d'op\xC3\xA9rations invalide : " + QuotedArgument(*v) +
                         " (des num\xC3\xA9ros de 1 \xC3\xA0 8 s\xC3\xA9par\xC3\xA9s par des virgules)");
            } else if (const auto op = OperationNamed(arg)) {
                command.operations[static_cast<std::size_t>(static_cast<int>(*op) - 1)] = true;
            } else {
                fail("op\xC3\xA9ration inconnue : " + QuotedArgument(arg));
            }
        } else if (!haveInput) {
            command.input = arg;
            haveInput = true;
        } else {
            fail("argument en trop : " + QuotedArgument(arg));
        }
    }
    if (help || version) {
        error.clear();
        command.action = help ? Command::Action::Help : Command::Action::Version;
        return command;
    }
    if (!haveOperation) fail("aucune op\xC3\xA9ration indiqu\xC3\xA9" "e (--help pour l'aide)");

    // The quote symbol comes in UTF-8 from the command line and must fit the output's encoding.
    const auto symbol = Text::FromUtf8(std::string_view(quoteSymbol));
    if (!symbol)
        fail("symbole de citation invalide : ce n'est pas de l'UTF-8");
    else if (command.encoding == Encoding::Windows1252 && symbol->IsWide())
        fail("symbole de citation invalide : " + QuotedArgument(quoteSymbol) + " ne s'\xC3\xA9" "crit pas en Windows-1252");
    else
        command.options.QuoteSymbol = *symbol;
    if (!error.empty()) return std::nullopt;
    return command;
}

namespace {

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
        if constexpr (sizeof(U) == 1) {
            bytes_.Reserve(Utf8Room(kSlice));  // written over, never cleared
            for (std::size_t i = 0; ok_ && i < units.size(); i += kSlice)
                ok_ = sink_(std::string_view(bytes_.data(), WriteUtf8(units.substr(i, kSlice), bytes_.data())));
            return;
        }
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
    Units<char> bytes_;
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
void StreamFillLines(std::basic_string_view<U> in, int width, LineEnd breaks, Writer& writer) {
    // Every line end of the input ends a line of the output and starts afresh, so pieces are
    // cut just after one: after an LF.
    Units<U> out;
    std::size_t from = 0;
    do {
        const std::size_t lf = FindUnit(in, U('\n'), std::min(in.size(), from + kPiece));
        const std::size_t to = lf < in.size() ? lf + 1 : in.size();
        const std::basic_string_view<U> piece = in.substr(from, to - from);
        out.Reserve(FillLinesSize(piece.size(), width));
        writer.Put(std::basic_string_view<U>(out.data(), FillLines(piece, width, breaks, out.data())));
        from = to;
    } while (from < in.size() && writer.Ok());
}

}  // namespace

int RunFilter(const Command& command, Units<char> input, const OutputSink& sink, std::string& error) {
    if (const std::size_t nul = FindUnit(input.View(), '\0', 0); nul < input.size()) {
        error = "octet NUL dans l'entr\xC3\xA9" "e \xC3\xA0 l'octet " + std::to_string(nul);
        return kExitInput;
    }
    const bool utf8 = command.encoding == Encoding::Utf8;
    Text text;
    if (utf8) {
        Text::Utf8Error bad{};
        auto decoded = Text::FromUtf8(std::move(input), &bad);
        if (!decoded) {
            error = "UTF-8 invalide dans l'entr\xC3\xA9" "e \xC3\xA0 l'octet " + std::to_string(bad.offset) +
                    " (pour un texte en Windows-1252 : --encoding windows-1252)";
            return kExitInput;
        }
        text = std::move(*decoded);
    } else {
        text = Text::FromUnits(std::move(input));
    }

    // The line ends written anew take the form of the input's.
    const LineEnd breaks = FirstLineEnd(text);
    // The last stage, when it lengthens the text, is written a piece at a time as it is made,
    // so that its result never sits whole in memory.
    int last = 0;
    for (int k = 0; k < kOperationCount; ++k)
        if (command.operations[static_cast<std::size_t>(k)]) last = k + 1;
    const bool streamQuotes = last == static_cast<int>(Operation::AddQuoteMarks) &&
                              (text.IsWide() || !command.options.QuoteSymbol.IsWide());
    const bool streamFill = last == static_cast<int>(Operation::ReformatParagraphs);
    OperationSet before = command.operations;
    if (streamQuotes || streamFill) before[static_cast<std::size_t>(last - 1)] = false;
    // A quoted-printable decoding that ends the chain, for UTF-8 output, may give its bytes as
    // they are.
    Operation lastRun = Operation::AddQuoteMarks;
    for (Operation operation : kChainOrder)
        if (Chosen(before, operation)) lastRun = operation;
    if (utf8 && lastRun == Operation::DecodeQuotedPrintable) {
        before[static_cast<std::size_t>(Operation::DecodeQuotedPrintable) - 1] = false;
        auto decoded = DecodeQuotedPrintableForUtf8(RunChain(before, std::move(text), command.options));
        if (auto* bytes = std::get_if<Units<char>>(&decoded)) {
            if (!sink(bytes->View())) {
                error = "\xC3\xA9" "criture de la sortie impossible";
                return kExitInput;
            }
            return kExitOk;
        }
        text = std::move(std::get<Text>(decoded));
    } else {
        text = RunChain(before, std::move(text), command.options);
    }

    // A decoding may give a character that Windows-1252 lacks: then nothing is written. Its
    // place is counted in the whole result, the last stage run whole for it.
    if (!utf8 && text.IsWide()) {
        const Text result = last != 0 && !before[static_cast<std::size_t>(last - 1)]
                                ? RunOperation(static_cast<Operation>(last), text, command.options, breaks)
                                : text;
        const std::u32string_view units = result.Wide();
        std::size_t at = 0;
        while (at < units.size() && units[at] < kForeignBase) ++at;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(units[at] - kForeignBase));
        error = std::string("le caract\xC3\xA8re ") + code + " ne s'\xC3\xA9" "crit pas en Windows-1252 (octet " +
                std::to_string(at) + " du r\xC3\xA9sultat ; pour l'\xC3\xA9" "crire : --encoding utf-8)";
        return kExitInput;
    }

    Writer writer(utf8, sink);
    if (streamQuotes) {
        const Text& quoteSymbol = command.options.QuoteSymbol;
        if (text.IsWide()) {
            const Units<char32_t> wideSymbol = quoteSymbol.WidenedUnits();
            StreamAddQuoteMarks(text.Wide(), wideSymbol.View(), writer);
        } else {
            StreamAddQuoteMarks(text.Bytes(), quoteSymbol.Bytes(), writer);
        }
    } else if (streamFill) {
        text = RemoveLineBreaks(std::move(text));
        const int width = ClampLineWidth(command.options.LineWidth);
        text.Visit([&](auto units) { StreamFillLines(units, width, breaks, writer); });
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
