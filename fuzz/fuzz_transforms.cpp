// Every transformation on any input: the invariants of their contracts hold, the results are
// those of the plain step-by-step versions, and a foreign character behaves like an ordinary
// one that stays in place on wide units. A text with CR LF line ends and its
// twin with LF give twin results, for one operation and for a chain. Every processor level
// below the best gives the very same result as the best.
#include <algorithm>
#include <cctype>
#include <string>

#include "Check.h"
#include "HtmlReference.h"
#include "QuotedPrintableReference.h"
#include "Reference.h"
#include "CpuLevel.h"
#include "Operations.h"
#include "Packed.h"
#include "Transforms.h"

namespace {

std::string Without(std::string_view s, std::string_view drop) {
    std::string out;
    for (char c : s)
        if (drop.find(c) == std::string_view::npos) out += c;
    return out;
}

// The control character 1 is no special character to any operation, nor part of an encoded
// word; on the wide side it becomes U+263A.
constexpr char kStandIn = '\x01';
constexpr char32_t kForeign = tes::kForeignBase + 0x263A;

// A text's units, with the foreign stand-in turned back into its narrow form.
std::u32string UnitsOf(const tes::Text& text) {
    std::u32string units(text.WidenedUnits().View());
    for (char32_t& u : units)
        if (u == kForeign) u = tes::Code(kStandIn);
    return units;
}

std::u32string Widen(std::string_view s) {
    std::u32string out;
    for (char c : s) out += c == kStandIn ? kForeign : tes::Code(c);
    return out;
}

// A text's units with every CR LF written LF.
std::u32string WithLfEnds(const tes::Text& text) {
    const std::u32string units(text.WidenedUnits().View());
    std::u32string out;
    for (std::size_t k = 0; k < units.size(); ++k)
        if (!(units[k] == U'\r' && k + 1 < units.size() && units[k + 1] == U'\n')) out += units[k];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 2) return 0;
    const int op = data[0] % tes::kOperationCount + 1;
    const auto operation = static_cast<tes::Operation>(op);
    const int width = data[1] % 60 + 1;
    std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (char& c : input)
        if (c == 0) c = 1;  // a text holds no NUL
    const std::string_view in(input);
    const std::u32string inUnits(tes::Text::FromCp1252(in).WidenedUnits().View());
    // The breaks that FillLines writes take the form of the text's first line end.
    const std::string lineBreak = reference::FirstLineEnd(input);
    const tes::LineEnd breaks = lineBreak == "\n" ? tes::LineEnd::Lf : tes::LineEnd::CrLf;
    Check(tes::FirstLineEnd(in) == breaks);

    tes::Options options;
    options.LineWidth = width;
    options.QuoteSymbol = tes::Text::FromCp1252(std::string(1 + data[1] % 3, '>'));
    const tes::Text result = tes::RunOperation(operation, tes::Text::FromCp1252(in), options);
    // Only the decodings may give characters that Windows-1252 lacks.
    const bool decoding =
        operation == tes::Operation::DecodeHtmlEntities || operation == tes::Operation::DecodeQuotedPrintable;
    Check(decoding || !result.IsWide());
    const std::u32string outUnits = UnitsOf(result);
    const std::u32string decodedUnits(result.WidenedUnits().View());

    switch (operation) {
    case tes::Operation::RemoveQuoteMarks:
    case tes::Operation::RemoveLineBreaks:
    case tes::Operation::RemoveSoftBreaks:
    case tes::Operation::DecodeQuotedPrintable:
    case tes::Operation::DecodeHtmlEntities:
        Check(result.Length() <= in.size());
        break;
    case tes::Operation::StripEightBit: {
        Check(result.Length() == in.size());
        Check(tes::StripEightBit(result) == result);
        for (char c : result.Bytes()) {
            const unsigned b = static_cast<unsigned char>(c);
            Check(b < 161 || b == 173);
            Check(b != 131);
        }
        break;
    }
    case tes::Operation::ReformatParagraphs:
    case tes::Operation::AddQuoteMarks:
        break;
    }

    // The same as the plain step-by-step versions.
    const std::string out = result.IsWide() ? std::string() : std::string(result.Bytes());
    const std::string symbol(options.QuoteSymbol.Bytes());
    switch (operation) {
    case tes::Operation::RemoveQuoteMarks: Check(out == reference::RemoveQuoteMarks(input)); break;
    case tes::Operation::RemoveLineBreaks:
        Check(out == reference::JoinLines(reference::RemoveQuoteMarks(input)));
        break;
    case tes::Operation::RemoveSoftBreaks: Check(out == reference::RemoveSoftBreaks(input)); break;
    case tes::Operation::DecodeHtmlEntities: Check(decodedUnits == reference::DecodeHtmlReferences(inUnits)); break;
    case tes::Operation::DecodeQuotedPrintable: {
        Check(decodedUnits == reference::DecodeQuotedPrintable(inUnits));
        // For UTF-8 output, a text of codes alone may be written as the bytes that its codes
        // give: they are then the UTF-8 form of the reference's result.
        tes::OperationSet decodingAlone{};
        decodingAlone[static_cast<std::size_t>(op) - 1] = true;
        tes::PackedText packedIn;
        packedIn.bytes = tes::Units<char>(in);
        if (tes::RunPackedStages(tes::PlanChain(decodingAlone, options), packedIn, true)) {
            const std::u32string expected = reference::DecodeQuotedPrintable(inUnits);
            Check(packedIn.bytes.View() ==
                  tes::Text::FromUnits(tes::Units<char32_t>(std::u32string_view(expected))).ToUtf8());
        }
        break;
    }
    case tes::Operation::StripEightBit: Check(out == reference::StripEightBit(input)); break;
    case tes::Operation::ReformatParagraphs:
        Check(out == reference::FillLines(reference::JoinLines(reference::RemoveQuoteMarks(input)), width, lineBreak));
        break;
    case tes::Operation::AddQuoteMarks: Check(out == reference::AddQuoteMarks(input, symbol)); break;
    }

    // Keeping the structure: the same as its plain version, on bytes and on wide units, and the
    // packed text as the filter runs it.
    if (operation == tes::Operation::RemoveLineBreaks || operation == tes::Operation::ReformatParagraphs) {
        tes::Options structured = options;
        structured.KeepStructure = true;
        const tes::Text kept = tes::RunOperation(operation, tes::Text::FromCp1252(in), structured);
        const std::size_t w = operation == tes::Operation::ReformatParagraphs ? static_cast<std::size_t>(width) : 0;
        Check(!kept.IsWide() && kept.Bytes() == reference::RewrapKeepingStructure(input, w, lineBreak));
        const tes::Text keptWide = tes::RunOperation(
            operation, tes::Text::FromUnits(tes::Units<char32_t>(std::u32string_view(Widen(in)))), structured);
        Check(UnitsOf(keptWide) == UnitsOf(kept));
        // Twins: CR LF and LF give the same once each CR LF is written LF.
        const std::string lfOnly = Without(input, "\r");
        std::string crlfOnly;
        for (char c : lfOnly) crlfOnly += c == '\n' ? std::string("\r\n") : std::string(1, c);
        Check(WithLfEnds(tes::RunOperation(operation, tes::Text::FromCp1252(lfOnly), structured)) ==
              WithLfEnds(tes::RunOperation(operation, tes::Text::FromCp1252(crlfOnly), structured)));
    }

    // FillLines alone: no line longer than the width, and nothing but spaces dropped and line
    // ends added.
    std::string filled(tes::FillLinesSize(in.size(), width), '\0');
    filled.resize(tes::FillLines(in, width, breaks, filled.data()));
    std::size_t column = 0;
    for (std::size_t i = 0; i < filled.size();) {
        if (const std::size_t lineEnd = reference::LineEndAt(filled, i)) {
            column = 0;
            i += lineEnd;
        } else {
            Check(++column <= static_cast<std::size_t>(width));
            ++i;
        }
    }
    Check(Without(filled, " \r\n") == Without(in, " \r\n"));
    Check(filled == reference::FillLines(input, width, lineBreak));

    // The same operation on wide units, with the stand-in turned into a foreign character: back
    // on the narrow side, each foreign character is where the stand-in went.
    const tes::Text wide = tes::RunOperation(
        operation, tes::Text::FromUnits(tes::Units<char32_t>(std::u32string_view(Widen(in)))), options);
    Check(UnitsOf(wide) == outUnits);

    // Foreign letters through the transliteration: each stays or becomes a 7-bit letter, once
    // and for all.
    if (operation == tes::Operation::StripEightBit) {
        // Every other unit becomes a character of U+0100 to U+01FF, Latin letters most of them.
        std::u32string letters;
        for (std::size_t k = 0; k < input.size(); ++k)
            letters += k % 2 ? tes::Code(input[k]) : tes::kForeignBase + 0x100 + tes::Code(input[k]);
        const tes::Text stripped = tes::StripEightBit(tes::Text::FromUnits(tes::Units<char32_t>(std::u32string_view(letters))));
        const std::u32string after(stripped.WidenedUnits().View());
        Check(after.size() == letters.size());
        for (std::size_t k = 0; k < letters.size(); ++k) {
            const char32_t u = after[k];
            Check(u == letters[k] || (letters[k] >= tes::kForeignBase && u < 128 && std::isalpha(static_cast<int>(u))) ||
                  letters[k] < tes::kForeignBase);
        }
        Check(tes::StripEightBit(stripped) == stripped);
    }

    // Twins: the input with its CRs dropped, once with LF line ends and once with each LF written
    // CR LF, neither holding a lone CR. Every rule that reads line ends takes CR LF and LF alike
    // (quote runs, joined lines, soft breaks with the runs they take, the folded white space
    // between encoded words, the line ends that FillLines keeps), and the breaks that FillLines
    // writes take the form of the first line end of the text that the operation or chain starts
    // from. So the twins' results are the same once each CR LF is written LF; and when the LF
    // twin has a line end, its result holds no CR at all. A decoded LF ("=0A", "&#10;") is a line
    // end in both twins alike. A decoded CR is not twin: "=0D" before a line end gives CR LF, one
    // line end, in the LF twin, but CR CR LF, a CR and a line end, in the other. Such inputs are
    // left out: the LF twin holds no CR, so a CR after any of the stages before the joining of
    // lines (quote marks, soft breaks, the two decodings) is one that a decoding gave.
    const std::string lfText = Without(input, "\r");
    std::string crlfText;
    for (char c : lfText) crlfText += c == '\n' ? std::string("\r\n") : std::string(1, c);
    auto twins = [&](const tes::OperationSet& chosen, auto&& run) {
        const auto holdsCr = [](const tes::Text& text) {
            return text.WidenedUnits().View().find(U'\r') != std::u32string_view::npos;
        };
        // Each stage looked at on its own: a later stage may take a decoded CR away again, as a
        // soft break "=" CR LF whose CR a reference gave.
        tes::Text staged = tes::Text::FromCp1252(lfText);
        for (const tes::Operation stage : tes::kChainOrder) {
            if (stage == tes::Operation::RemoveLineBreaks) break;
            if (!tes::Chosen(chosen, stage)) continue;
            staged = tes::RunOperation(stage, std::move(staged), options);
            if (holdsCr(staged)) return;
        }
        const tes::Text lf = run(tes::Text::FromCp1252(lfText));
        Check(WithLfEnds(lf) == WithLfEnds(run(tes::Text::FromCp1252(crlfText))));
        if (lfText.find('\n') != std::string::npos) Check(!holdsCr(lf));
    };
    tes::OperationSet alone{};
    alone[static_cast<std::size_t>(op) - 1] = true;
    twins(alone, [&](tes::Text text) { return tes::RunOperation(operation, std::move(text), options); });
    // A chain: the operations whose bits are set in the first byte.
    tes::OperationSet chain{};
    for (std::size_t k = 0; k < chain.size(); ++k) chain[k] = (data[0] >> k & 1) != 0;
    twins(chain, [&](tes::Text text) { return tes::RunChain(chain, std::move(text), options); });

    // The paths at each lower level.
    for (const tes::Level level : tes::kLevels) {
        if (level >= tes::BestLevel()) continue;
        const tes::ForcedLevel forced(level);
        Check(tes::RunOperation(operation, tes::Text::FromCp1252(in), options) == result);
        std::string filledAtLevel(tes::FillLinesSize(in.size(), width), '\0');
        filledAtLevel.resize(tes::FillLines(in, width, breaks, filledAtLevel.data()));
        Check(filledAtLevel == filled);
    }
    return 0;
}
