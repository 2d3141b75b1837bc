/*
 * Turns a command line into a Command and runs the text operations it names on an input held whole
 * in memory. ParseCommand gives either a Command or one French message, in which quoted arguments
 * pass through Escaped. RunFilter then consumes the input: it sets a byte-order mark aside,
 * refuses bytes it cannot take, packs the text, runs the plan's in-place stages and lets the
 * chain's tail send the result through a Writer to the caller's sink. Input that is refused, and a
 * result that the output encoding cannot hold, are found before the first write, so those errors
 * leave the sink untouched.
 */
#include "Filter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

#include "Operations.h"
#include "Packed.h"
#include "Structure.h"
#include "Transforms.h"
#include "Version.h"

namespace tes {

// The two literals are joined at compile time, so the macro must expand to a string literal.
const char kVersionLine[] = "tessarel " TES_VERSION_SHORT;

namespace {

// Changes A to Z alone, whatever the locale, so the bytes of a UTF-8 sequence pass through
// unaltered.
std::string AsciiLower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

}  // namespace

// Keeps what follows the last slash or backslash, less an ".exe" ending in either case:
// "C:\bin\Tool.EXE" gives "Tool". When nothing is left, as for a path that ends in a slash, the
// fixed name is used.
std::string ProgramName(std::string_view argv0) {
    if (const std::size_t slash = argv0.find_last_of("/\\"); slash != std::string_view::npos)
        argv0.remove_prefix(slash + 1);
    // The length is tested first because size() - 4 would wrap around on a shorter name and substr
    // would throw.
    if (argv0.size() >= 4 && AsciiLower(argv0.substr(argv0.size() - 4)) == ".exe") argv0.remove_suffix(4);
    return argv0.empty() ? "tessarel" : std::string(argv0);
}

// Some literals are cut right after an escape because a hexadecimal escape takes in every hex
// digit that follows: without the cut in "\xA9" "e", the letter e would become part of the number.
// Option names and limits are written by hand here, so a change in ParseCommand has to be repeated
// in this text.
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
           "  --keep-structure       avec 2, 7 ou chain : garde les niveaux de citation, les\n"
           "                         listes, le texte d\xC3\xA9" "cal\xC3\xA9 et la signature\n"
           "  -h, --help             affiche cette aide\n"
           "  --version              affiche le nom et la version du programme\n"
           "\n"
           "Une ligne se termine par CR LF ou par LF seul ; la sortie garde les fins de ligne\n"
           "de l'entr\xC3\xA9" "e, et celles qu'ajoute le reformatage prennent la forme de la\n"
           "premi\xC3\xA8re fin de ligne de l'entr\xC3\xA9" "e (CR LF si elle n'en a aucune).\n";
}

namespace {

// The match is exact and case-sensitive, unlike that of the encoding names.
std::optional<Operation> OperationNamed(std::string_view name) {
    for (const OperationInfo& info : kOperations)
        if (info.name == name) return info.operation;
    return std::nullopt;
}

// Case is ignored, and the short forms "utf8" and "cp1252" are taken too, though the help lists
// just the long ones.
std::optional<Encoding> EncodingNamed(std::string_view given) {
    const std::string name = AsciiLower(given);
    if (name == "utf-8" || name == "utf8") return Encoding::Utf8;
    if (name == "windows-1252" || name == "cp1252") return Encoding::Windows1252;
    return std::nullopt;
}

// The whole string has to be a number that fits an int: "12a", " 12", "+12" and the empty string
// all give nothing. A minus sign is accepted, so callers check the range themselves.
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
        // Without a comma, substr(0, npos) takes all that is left. An empty item, as in "1,,3" or
        // "1,", reaches ParseInt as an empty string and is refused.
        const auto number = ParseInt(list.substr(0, comma));
        if (!number || *number < 1 || *number > kOperationCount)
            return false;
        // Operation 1 has index 0. The set keeps neither order nor repeats, so "3,1,3" and "1,3"
        // choose the same chain. Items read before a bad one stay set, which does no harm as the
        // caller then records an error.
        chosen[static_cast<std::size_t>(*number - 1)] = true;
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

// Walks the argument one UTF-8 sequence at a time and replaces control characters, line separators
// and invalid bytes by visible codes, so that an argument quoted in a message can neither break
// its line nor send control codes to a terminal. Other characters, accented ones included, stay as
// they are.
std::string Escaped(std::string_view argument) {
    std::string shown;
    char code[8];
    for (std::size_t i = 0; i < argument.size();) {
        const auto byte = static_cast<unsigned char>(argument[i]);
        char32_t cp;
        // A length of 0 means that no valid sequence starts here. The branches below test for that
        // before they read cp.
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
        // An invalid byte is stepped over alone, so the loop moves on and the next byte is tried
        // as the start of a sequence: FF 61 is shown as \xFF followed by a.
        i += length == 0 ? 1 : length;
    }
    return shown;
}

std::string QuotedArgument(std::string_view argument) { return "\xC2\xAB " + Escaped(argument) + " \xC2\xBB"; }

// The error is first mapped to its portable condition, so that a platform's own codes meet the
// errno values of the table: on Windows, ERROR_FILE_NOT_FOUND becomes ENOENT.
std::string SystemReason(std::error_code error) {
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() == std::generic_category()) {
        struct Reason {
            int value;
            const char* text;
        };
        // Searched from the top, with several values sharing a wording. The entries under #ifdef
        // are for macros that some platforms do not define.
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
    // Shows the number as the system gave it, not the mapped one, since that is the one to look
    // up.
    return "erreur du syst\xC3\xA8me n\xC2\xB0 " + std::to_string(error.value());
}

// Options may stand before, between or after the operation and the input file; the first plain
// word is the operation and the second the input. On success error is empty; on failure it holds
// the message and nothing is returned. An option given twice keeps its last value.
std::optional<Command> ParseCommand(const std::vector<std::string>& args, std::string& error) {
    Command command;
    // Kept as raw bytes until all arguments are read, because an --encoding that comes later
    // decides whether the symbol is acceptable.
    std::string quoteSymbol = "> ";
    bool haveOperation = false, haveInput = false, help = false, version = false;
    bool keepStructure = false, structured = false;  // the option, and an operation that takes it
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
        // The cut is at the first equals sign, so "--quote-symbol==" gives the value "=". Short
        // options are not cut: "-o=x" ends up as an unknown option.
        if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
            hasAttached = true;
        }
        // Taking the next argument advances k, the loop's own counter, so that argument is not
        // read again as an option or a file. It is taken whatever it looks like: "-o -" works, and
        // in "-o --help" the second word is the file's name. On null the error is already
        // recorded.
        auto value = [&](const char* option) -> const std::string* {
            // Tested by the flag and not by the content, so "--quote-symbol=" gives an empty
            // symbol instead of taking the next argument.
            if (hasAttached) return &attached;
            if (k + 1 < args.size()) return &args[++k];
            fail(std::string("valeur manquante apr\xC3\xA8s ") + option);
            return nullptr;
        };
        // The options without a value are matched only when nothing is attached; "--help=x" falls
        // through to the unknown options.
        if ((arg == "-h" || arg == "--help") && !hasAttached) {
            help = true;
        } else if (arg == "--version" && !hasAttached) {
            version = true;
        } else if (arg == "--keep-structure" && !hasAttached) {
            keepStructure = true;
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
            // A lone "-" is one character long and passes on as a plain word, which lets it stand
            // for the standard input. The message quotes args[k], since arg has lost whatever
            // followed its equals sign.
            fail("option inconnue : " + QuotedArgument(args[k]));
        } else if (!haveOperation) {
            // Set before the name is checked, so that the word after an unknown operation is still
            // read as the input.
            haveOperation = true;
            structured = arg == "chain" || arg == Info(Operation::RemoveLineBreaks).name ||
                         arg == Info(Operation::ReformatParagraphs).name;
            if (arg == "chain") {
                const std::string* v = value("chain");
                if (v && !ParseChain(*v, command.operations))
                    fail("liste d'op\xC3\xA9rations invalide : " + QuotedArgument(*v) +
                         " (des num\xC3\xA9ros de 1 \xC3\xA0 8 s\xC3\xA9par\xC3\xA9s par des virgules)");
            } else if (const auto op = OperationNamed(arg)) {
                // The operations are numbered from 1, the set from 0.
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
    // A request for help or for the version wins over any error found on the way, and help wins
    // over the version. The command's other fields may then be half filled, so the action has to
    // be looked at first.
    if (help || version) {
        error.clear();
        command.action = help ? Command::Action::Help : Command::Action::Version;
        return command;
    }
    if (!haveOperation) fail("aucune op\xC3\xA9ration indiqu\xC3\xA9" "e (--help pour l'aide)");
    if (keepStructure && haveOperation && !structured)
        fail("--keep-structure ne va qu'avec remove-line-breaks, reformat-paragraphs ou chain");
    command.options.KeepStructure = keepStructure;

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

constexpr std::size_t kBufferSize = std::size_t{1} << 20;  // bytes of output given to the sink at once

// Writes a packed text's units to the sink, as Windows-1252 bytes or as UTF-8, each stand-in as
// the form of the foreign character it stands for, gathered in a buffer that it takes when it is
// made: nothing that it writes can then fail for want of memory. Remembers a failed write.
class Writer final : public PackedOutput {
public:
    // symbol: the quote symbol's output bytes.
    Writer(bool utf8, ForeignForms& foreign, std::string_view symbol, const OutputSink& sink)
        : utf8_(utf8), foreign_(foreign), symbol_(symbol), sink_(sink), buffer_(kBufferSize) {}

    void Put(std::string_view units) override {
        if (!utf8_) {
            PutBytes(units);  // the text holds no stand-in: Windows-1252 output has none
            return;
        }
        while (ok_) {
            const std::size_t run = foreign_.Empty() ? units.size() : FindUnit(units, kStandIn, 0);
            PutUtf8(units.substr(0, run));
            if (run == units.size()) return;
            // The form of the character that the stand-in stands for: at most four bytes.
            const std::string_view form = foreign_.Next();
            // Flush empties the buffer even when the sink fails, so the copy below has its room in
            // either case.
            if (buffer_.capacity() - buffer_.size() < 4) Flush();
            char* to = buffer_.data() + buffer_.size();
            for (const char c : form) *to++ = c;
            buffer_.SetSize(buffer_.size() + form.size());
            units.remove_prefix(run + 1);
        }
    }

    // Bytes of the output as they are.
    void PutBytes(std::string_view bytes) {
        // The limit is 1048576 / 16 = 65536 bytes; a run that long gains nothing from being copied
        // into the buffer first.
        if (bytes.size() >= kBufferSize / 16) {
            // A long run goes as it is, after what the buffer holds.
            Flush();
            ok_ = ok_ && sink_(bytes);
            return;
        }
        // The piece is shorter than 65536 bytes here, so an emptied buffer has room for it.
        if (buffer_.capacity() - buffer_.size() < bytes.size()) Flush();
        buffer_.Append(bytes.data(), bytes.size());
    }

    // The symbol is already in the output's encoding. Sent through Put, it would be encoded a
    // second time in UTF-8 mode.
    void PutSymbol() override { PutBytes(symbol_); }

    // Gives the sink what the buffer still holds; false when any write failed.
    bool Finish() {
        // Has to be called after the last Put: the class has no destructor that would send the
        // remainder.
        Flush();
        return ok_;
    }
    bool Ok() const override { return ok_; }

private:
    void PutUtf8(std::string_view bytes) {
        constexpr std::size_t kLeast = 4096;  // a slice no shorter than this, unless it is the end
        while (ok_ && !bytes.empty()) {
            // Flushes when there is no room for 4096 units, or for what is left if that is less,
            // so that a nearly full buffer does not cut the text into tiny slices.
            if (buffer_.capacity() - buffer_.size() < Utf8Room(std::min(bytes.size(), kLeast))) Flush();
            const std::size_t room = buffer_.capacity() - buffer_.size();
            // A Windows-1252 character takes at most three bytes in UTF-8, as the euro sign does,
            // so a third of the room, less the reserve Utf8Room(0), fits in the worst case. With
            // 1048576 bytes free, a slice is at most 349525 units.
            const std::size_t slice = std::min(bytes.size(), (room - Utf8Room(0)) / 3);
            buffer_.SetSize(buffer_.size() + WriteUtf8(bytes.substr(0, slice), buffer_.data() + buffer_.size()));
            bytes.remove_prefix(slice);
        }
    }
    void Flush() {
        if (buffer_.empty()) return;
        // Once a write has failed, the sink is not called again, and the buffer is still emptied
        // so that callers can count on its room.
        ok_ = ok_ && sink_(buffer_.View());
        buffer_.SetSize(0);
    }

    bool utf8_;
    // The forms, the symbol's bytes and the sink are borrowed, so they have to outlive the writer;
    // the forms are also used up by it.
    ForeignForms& foreign_;
    std::string_view symbol_;
    const OutputSink& sink_;
    Units<char> buffer_;
    bool ok_ = true;
};

// Counts the units of a result, writing nothing, up to its first stand-in.
class Locator final : public PackedOutput {
public:
    explicit Locator(std::size_t symbolLength) : symbolLength_(symbolLength) {}

    void Put(std::string_view units) override {
        if (found_) return;
        const std::size_t at = FindUnit(units, kStandIn, 0);
        count_ += at;
        found_ = at < units.size();
    }
    void PutSymbol() override {
        if (!found_) count_ += symbolLength_;
    }
    bool Ok() const override { return !found_; }
    std::size_t Count() const { return count_; }

private:
    std::size_t symbolLength_;
    std::size_t count_ = 0;
    bool found_ = false;
};

// The text's UTF-8 form, or its Windows-1252 bytes (for a text that is not wide).
std::string OutputBytes(const Text& text, bool utf8) {
    if (utf8) return text.ToUtf8();
    return std::string(text.Bytes());
}

const char kWriteFailed[] = "\xC3\xA9" "criture de la sortie impossible";

// skipped: how many bytes of the input were taken off its start, for the offsets that errors give.
int RunFilterUnguarded(const Command& command, Units<char> input, const OutputSink& sink, std::string& error,
                       std::size_t skipped) {
    // FindUnit gives the size when nothing is found. Offsets count from 0 and include the bytes
    // set aside: a NUL right after a byte-order mark is reported at byte 3.
    if (const std::size_t nul = FindUnit(input.View(), '\0', 0); nul < input.size()) {
        error = "octet NUL dans l'entr\xC3\xA9" "e \xC3\xA0 l'octet " + std::to_string(skipped + nul);
        return kExitInput;
    }
    const bool utf8 = command.encoding == Encoding::Utf8;
    PackedText text;
    if (utf8) {
        Text::Utf8Error bad{};
        // The input is moved away here, so it must not be read again below; the place of a bad
        // byte comes back through the second argument.
        std::optional<PackedText> packed = PackUtf8(std::move(input), &bad);
        if (!packed) {
            error = "UTF-8 invalide dans l'entr\xC3\xA9" "e \xC3\xA0 l'octet " + std::to_string(skipped + bad.offset) +
                    " (pour un texte en Windows-1252 : --encoding windows-1252)";
            return kExitInput;
        }
        text = std::move(*packed);
    } else {
        // Windows-1252 bytes are units already, and no byte of them stands for a foreign
        // character.
        text.bytes = std::move(input);
    }

    // The stages before the tail run in place; a text that they leave as its UTF-8 bytes is
    // written as it is. The line ends written anew take the form of the input's.
    const ChainPlan plan = PlanChain(command.operations, command.options);
    // Read before the stages run, because they change the text in place and could take its first
    // line end away.
    const LineEnd breaks = FirstLineEnd(text.bytes.View());
    // True when the text is still its UTF-8 bytes. The writer is then made without its UTF-8 mode,
    // which would otherwise encode those bytes twice.
    const bool asTheyAre = RunPackedStages(plan, text, utf8);
    ChainTail tail(plan, command.options.QuoteSymbol, breaks);
    // In Windows-1252 mode ParseCommand has already refused a wide symbol, so the symbol's bytes
    // can be used directly.
    const std::string symbol = plan.quote ? OutputBytes(command.options.QuoteSymbol, utf8) : std::string();

    // A decoding may give a character that Windows-1252 lacks: then nothing is written. Its
    // place is counted in the whole result.
    if (!utf8 && text.IsWide()) {
        Locator locator(symbol.size());
        // A trial run of the tail that only counts, since line breaks and quote marks added by the
        // tail shift the place of the character.
        tail.Write(text.bytes.View(), locator);
        char32_t codePoint = 0;
        DecodeUtf8Sequence(text.foreign.Next(), 0, codePoint);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
        error = std::string("le caract\xC3\xA8re ") + code + " ne s'\xC3\xA9" "crit pas en Windows-1252 (octet " +
                std::to_string(locator.Count()) + " du r\xC3\xA9sultat ; pour l'\xC3\xA9" "crire : --encoding utf-8)";
        return kExitInput;
    }

    // Everything is in memory by now: only the writing itself can fail from here on.
    Writer writer(utf8 && !asTheyAre, text.foreign, symbol, sink);
    tail.Write(text.bytes.View(), writer);
    if (!writer.Finish()) {
        error = kWriteFailed;
        return kExitInput;
    }
    return kExitOk;
}

}  // namespace

// Takes over the input and gives kExitOk or kExitInput. The mark is removed before the work and
// put back by the wrapped sink, so the operations see the first line as it reads.
int RunFilter(const Command& command, Units<char> input, const OutputSink& sink, std::string& error) {
    // A UTF-8 text's byte-order mark is no part of its first line: set aside, and written first.
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Looked for in UTF-8 only; in Windows-1252 the same three bytes are ordinary characters.
    bool markPending = command.encoding == Encoding::Utf8 && input.View().starts_with(kByteOrderMark);
    if (markPending) {
        const std::size_t rest = input.size() - kByteOrderMark.size();
        // The two ranges overlap, hence memmove and not memcpy.
        std::memmove(input.data(), input.data() + kByteOrderMark.size(), rest);
        input.SetSize(rest);
    }
    // Holds the mark back until the first piece comes, so that an input refused with an error does
    // not leave a lone mark in the output.
    const OutputSink marked = [&](std::string_view piece) {
        if (markPending && !sink(kByteOrderMark)) return false;
        markPending = false;
        return sink(piece);
    };
    // Memory is taken only before the first write, so that running out of it writes nothing.
    try {
        // Where the input's bytes are named, they are counted from its start, the mark included.
        const std::size_t skipped = markPending ? kByteOrderMark.size() : 0;
        int status = RunFilterUnguarded(command, std::move(input), marked, error, skipped);
        // An empty result never reaches the sink, so the mark is still pending, and an empty piece
        // brings it out: an input of the mark alone comes out as the same three bytes.
        if (status == kExitOk && markPending && !marked({})) status = kExitInput;
        return status;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Reached from both handlers: a size beyond what a container can hold is reported like a
    // failed allocation.
    error = "m\xC3\xA9moire insuffisante";
    return kExitInput;
}

}  // namespace tes
