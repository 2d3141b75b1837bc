#include "Operations.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "HtmlEntities.h"
#include "Structure.h"
#include "Transforms.h"

namespace tes {

const std::array<OperationInfo, kOperationCount> kOperations = {{
    {Operation::RemoveQuoteMarks, "remove-quote-marks", "> abc", "abc",
     "| Supprime les signes > en d\u00e9but de paragraphes",
     "Supprimer les signes de citation", "Citations supprim\u00e9es", "citations supprim\u00e9es",
     "Supprimer les signes > paragraphes", "Option01", "supprimer-citations"},
    {Operation::RemoveLineBreaks, "remove-line-breaks", "ab\u00b6cd", "ab cd",
     "| Supprime les retours \u00e0 la ligne et remet en forme les paragraphes",
     "Supprimer les retours \u00e0 la ligne", "Retours \u00e0 la ligne supprim\u00e9s", "lignes jointes",
     "Supprimer tous les retours \u00e0 la ligne", "Option02", "joindre-lignes"},
    {Operation::RemoveSoftBreaks, "remove-soft-breaks", "ab=\u00b6", "ab",
     "| Supprime les signes = de fin de lignes et remet en forme les lignes",
     "Supprimer les signes = de fin de ligne", "Signes = de fin de ligne supprim\u00e9s", "signes = supprim\u00e9s",
     "Supprimer les signes = de fin de ligne", "Option03", "signes-egal"},
    {Operation::DecodeHtmlEntities, "decode-html-entities", "&eacute;", "\u00e9",
     "| Remplace les caract\u00e8res HTML cod\u00e9s (d\u00e9cimaux et alphanum\u00e9riques) par leurs "
     "\u00e9quivalents 8 bits",
     "Remplacer les caract\u00e8res HTML cod\u00e9s", "Caract\u00e8res HTML remplac\u00e9s", "HTML d\u00e9cod\u00e9",
     "Remplacer les caract\u00e8res HTML cod\u00e9s", "Option04", "html"},
    {Operation::DecodeQuotedPrintable, "decode-quoted-printable", "=E9", "\u00e9",
     "| Remplace les caract\u00e8res Quoted-Printable par leurs \u00e9quivalents 8 bits (restaure "
     "l'accentuation)",
     "Remplacer les caract\u00e8res Quoted-Printable", "Caract\u00e8res Quoted-Printable remplac\u00e9s", "d\u00e9cod\u00e9",
     "Remplacer les caract\u00e8res Quoted P.", "Option05", "quoted-printable"},
    {Operation::StripEightBit, "strip-eight-bit", "\u00e9\u00e0\u00e7", "eac",
     "| Remplace les caract\u00e8res 8 bits par leurs \u00e9quivalents 7 bits (remplace l'accentuation)",
     "Remplacer les caract\u00e8res 8 bits", "Caract\u00e8res 8 bits remplac\u00e9s", "accents remplac\u00e9s",
     "Remplacer tous les caract\u00e8res 8 bits", "Option06", "huit-bits"},
    {Operation::ReformatParagraphs, "reformat-paragraphs", "", "",
     "| Reformate les paragraphes \u00e0 xx caract\u00e8res (selon r\u00e9glage) par ligne",
     "Reformater les paragraphes", "Paragraphes reformat\u00e9s", "reformat\u00e9",
     "Reformater les lignes \u00e0 %d caract\u00e8res", "Option07", "reformater"},
    {Operation::AddQuoteMarks, "add-quote-marks", "abc", "> abc",
     "| Rajoute un symbole > (selon r\u00e9glage) au d\u00e9but de chaque paragraphe",
     "Rajouter les signes de citation", "Signes de citation rajout\u00e9s", "citations ajout\u00e9es",
     "Rajouter un signe > aux paragraphes", "Option08", "rajouter-citations"},
}};

int ClampLineWidth(std::int32_t lineWidth) { return static_cast<int>(std::clamp<std::int32_t>(lineWidth, 1, 253)); }

namespace {

// Runs a transformation that never lengthens its input on the text's own units.
template <class Kernel>
Text InPlace(Text text, Kernel kernel) {
    text.Mutate([&](auto& units) { units.SetSize(kernel(units.View(), units.data())); });
    return text;
}

// Runs a decoding (which returns a Decoded) in place. When it stops short on Windows-1252
// bytes, the text is widened from that point, what was decoded and what is left, and the rest
// is decoded on the wide units.
template <class Kernel>
Text Decode(Text text, Kernel kernel) {
    std::optional<Units<char32_t>> widened;
    text.Mutate([&](auto& units) {
        const Decoded done = kernel(units.View(), units.data());
        if (done.read == units.size()) {
            units.SetSize(done.written);
            return;
        }
        const std::size_t rest = units.size() - done.read;
        Units<char32_t> wide(done.written + rest);
        char32_t* w = wide.data();
        for (std::size_t k = 0; k < done.written; ++k) w[k] = Code(units.data()[k]);
        for (std::size_t k = 0; k < rest; ++k) w[done.written + k] = Code(units.data()[done.read + k]);
        const Decoded tail = kernel(std::u32string_view(w + done.written, rest), w + done.written);
        wide.SetSize(done.written + tail.written);
        widened = std::move(wide);
    });
    return widened ? Text::FromUnits(std::move(*widened)) : std::move(text);
}

}  // namespace

Text AddQuoteMarks(const Text& text, const Text& quoteSymbol) {
    auto run = [](auto in, auto symbol) {
        using U = typename decltype(in)::value_type;
        Units<U> out(AddQuoteMarksSize(in, symbol.size()));
        out.SetSize(AddQuoteMarks(in, symbol, out.data()));
        return Text::FromUnits(std::move(out));
    };
    if (!text.IsWide() && !quoteSymbol.IsWide()) return run(text.Bytes(), quoteSymbol.Bytes());
    return run(text.WidenedUnits().View(), quoteSymbol.WidenedUnits().View());
}

Text RemoveQuoteMarks(Text text) {
    return InPlace(std::move(text), [](auto in, auto* out) { return RemoveQuoteMarks(in, out); });
}
Text JoinLines(Text text) {
    return InPlace(std::move(text), [](auto in, auto* out) { return JoinLines(in, out); });
}
Text RemoveLineBreaks(Text text) {
    return InPlace(std::move(text), [](auto in, auto* out) { return RemoveLineBreaks(in, out); });
}
Text RemoveSoftBreaks(Text text) {
    return InPlace(std::move(text), [](auto in, auto* out) { return RemoveSoftBreaks(in, out); });
}
Text DecodeHtmlEntities(Text text) {
    return Decode(std::move(text), [](auto in, auto* out) { return DecodeHtmlEntities(in, out); });
}
CodesAlone DecodeCodesAlone(Units<char>& bytes) {
    if (!IsSevenBitWithoutEncodedWords(bytes.View())) return CodesAlone::No;
    bytes.SetSize(DecodeQuotedPrintableBytes(bytes.View(), bytes.data()));
    return IsValidUtf8(bytes.View()) ? CodesAlone::Utf8 : CodesAlone::Windows1252;
}

Text DecodeQuotedPrintable(Text text) {
    if (!text.IsWide()) {
        Units<char> bytes = std::move(text).TakeBytes();
        switch (DecodeCodesAlone(bytes)) {
        case CodesAlone::Utf8: return std::move(*Text::FromUtf8(std::move(bytes)));
        case CodesAlone::Windows1252: return Text::FromUnits(std::move(bytes));
        case CodesAlone::No: text = Text::FromUnits(std::move(bytes)); break;
        }
    }
    // Any other text: its coding decided first, then decoded in one pass.
    const bool utf8 = text.Visit([](auto in) { return IsUtf8Coded(in); });
    // A decoding that goes on with wide units goes on in the line where it stopped.
    return Decode(std::move(text), [utf8, line = QuotedLine()](auto in, auto* out) mutable {
        return DecodeQuotedPrintable(in, out, utf8, line);
    });
}

Text StripEightBit(Text text) {
    if (!text.IsWide()) return InPlace(std::move(text), [](auto in, auto* out) { return StripEightBit(in, out); });
    // Foreign letters may all become 7-bit ones, and the text Windows-1252 bytes again.
    Units<char32_t> units = std::move(text).TakeWideUnits();
    StripEightBit(units.View(), units.data());
    return Text::FromUnits(std::move(units));
}

LineEnd FirstLineEnd(const Text& text) {
    return text.Visit([](auto in) { return FirstLineEnd(in); });
}

Text FillLines(const Text& text, int width, LineEnd breaks) {
    const int w = ClampLineWidth(width);
    return text.Visit([w, breaks](auto in) {
        using U = typename decltype(in)::value_type;
        Units<U> out(FillLinesSize(in.size(), w));
        out.SetSize(FillLines(in, w, breaks, out.data()));
        return Text::FromUnits(std::move(out));
    });
}

Text ReformatParagraphs(Text text, int width, std::optional<LineEnd> breaks) {
    const LineEnd form = breaks.value_or(FirstLineEnd(text));
    return FillLines(RemoveLineBreaks(std::move(text)), width, form);
}

namespace {

Text KeepingStructure(const Text& text, int width, LineEnd breaks) {
    return text.Visit([width, breaks](auto in) {
        using U = typename decltype(in)::value_type;
        Units<U> out;
        RewrapKeepingStructure(in, width, breaks, out);
        return Text::FromUnits(std::move(out));
    });
}

}  // namespace

Text RemoveLineBreaksKeepingStructure(const Text& text) { return KeepingStructure(text, 0, LineEnd::CrLf); }

Text ReformatParagraphsKeepingStructure(const Text& text, int width, std::optional<LineEnd> breaks) {
    return KeepingStructure(text, ClampLineWidth(width), breaks.value_or(FirstLineEnd(text)));
}

Text RunOperation(Operation operation, Text text, const Options& options, std::optional<LineEnd> breaks) {
    if (options.KeepStructure) {
        if (operation == Operation::RemoveLineBreaks) return RemoveLineBreaksKeepingStructure(text);
        if (operation == Operation::ReformatParagraphs)
            return ReformatParagraphsKeepingStructure(text, options.LineWidth, breaks);
    }
    switch (operation) {
    case Operation::RemoveQuoteMarks: return RemoveQuoteMarks(std::move(text));
    case Operation::RemoveLineBreaks: return RemoveLineBreaks(std::move(text));
    case Operation::RemoveSoftBreaks: return RemoveSoftBreaks(std::move(text));
    case Operation::DecodeHtmlEntities: return DecodeHtmlEntities(std::move(text));
    case Operation::DecodeQuotedPrintable: return DecodeQuotedPrintable(std::move(text));
    case Operation::StripEightBit: return StripEightBit(std::move(text));
    case Operation::ReformatParagraphs: return ReformatParagraphs(std::move(text), options.LineWidth, breaks);
    case Operation::AddQuoteMarks: return AddQuoteMarks(text, options.QuoteSymbol);
    }
    return text;
}

ChainPlan PlanChain(const OperationSet& chosen, const Options& options) {
    ChainPlan plan;
    auto add = [&plan](Operation operation, bool keepingStructure = false) {
        plan.stages[plan.stageCount++] = {operation, keepingStructure};
    };
    const bool reformat = Chosen(chosen, Operation::ReformatParagraphs);
    for (const Operation operation : kChainOrder) {
        if (!Chosen(chosen, operation)) continue;
        if (operation == Operation::ReformatParagraphs) {
            plan.width = ClampLineWidth(options.LineWidth);
            if (options.KeepStructure) {
                plan.rewrap = ChainPlan::Rewrap::KeepingStructure;
            } else {
                add(Operation::RemoveLineBreaks);
                plan.rewrap = ChainPlan::Rewrap::Fill;
            }
        } else if (operation == Operation::AddQuoteMarks) {
            plan.quote = true;
        } else {
            add(operation, operation == Operation::RemoveLineBreaks && options.KeepStructure);
        }
    }
    // Joining keeping the structure, last but for the quote marks: it is the rewrapping to no
    // width, made as the result is written.
    if (plan.stageCount > 0 && plan.stages[plan.stageCount - 1].keepingStructure && !reformat) {
        --plan.stageCount;
        plan.rewrap = ChainPlan::Rewrap::KeepingStructure;
        plan.width = 0;
    }
    plan.endsDecodingQuotedPrintable = plan.stageCount > 0 &&
                                       plan.stages[plan.stageCount - 1].operation == Operation::DecodeQuotedPrintable &&
                                       plan.rewrap == ChainPlan::Rewrap::None && !plan.quote;
    return plan;
}

Text RunChain(const OperationSet& chosen, Text text, const Options& options) {
    const ChainPlan plan = PlanChain(chosen, options);
    const LineEnd breaks = FirstLineEnd(text);
    for (const ChainPlan::Stage& stage : plan.Stages())
        text = RunOperation(stage.operation, std::move(text), options, breaks);
    switch (plan.rewrap) {
    case ChainPlan::Rewrap::None: break;
    case ChainPlan::Rewrap::Fill: text = FillLines(text, plan.width, breaks); break;
    case ChainPlan::Rewrap::KeepingStructure:
        text = plan.width == 0 ? RemoveLineBreaksKeepingStructure(text)
                               : ReformatParagraphsKeepingStructure(text, plan.width, breaks);
        break;
    }
    if (plan.quote) text = AddQuoteMarks(text, options.QuoteSymbol);
    return text;
}

}  // namespace tes
