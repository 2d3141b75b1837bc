/*
 * Turns a choice of operations and settings into a plan and runs it on a text. PlanChain splits
 * the choice into stages, which work in place on the packed text one after the other, and a tail
 * (rewrapping, quote marks) that writes a new text. RunPlan carries out both parts; nearly all the
 * single-text functions differ only in the plan they hand it, while JoinLines calls its kernel
 * directly. The form of new line ends has to be read from the text before the stages run, since
 * joining removes line ends.
 */
#include "Operations.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Packed.h"
#include "Transforms.h"

namespace tes {

// Info() finds a row by the operation's number less one, so the rows must stay in the order of the
// enumeration.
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

// 0 and negative widths give 1, and 300 gives 253. The result is thus never 0, which in a
// ChainPlan means joining without a width.
int ClampLineWidth(std::int32_t lineWidth) { return static_cast<int>(std::clamp<std::int32_t>(lineWidth, 1, 253)); }

// The test comes first because the decoding overwrites the bytes. "=C3=A9" becomes C3 A9, which is
// valid UTF-8, so the answer is Utf8; "=E9" becomes the lone byte E9, which is not, so it is
// Windows1252.
CodesAlone DecodeCodesAlone(Units<char>& bytes) {
    if (!IsSevenBitWithoutEncodedWords(bytes.View())) return CodesAlone::No;
    bytes.SetSize(DecodeQuotedPrintableBytes(bytes.View(), bytes.data()));
    return IsValidUtf8(bytes.View()) ? CodesAlone::Utf8 : CodesAlone::Windows1252;
}

ChainPlan PlanChain(const OperationSet& chosen, const Options& options) {
    ChainPlan plan;
    auto add = [&plan](Operation operation, bool keepingStructure = false) {
        // At most seven stages are added, six chosen ones and the joining that the plain
        // reformatting brings, so the array of eight is enough.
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
                // The filling expects joined lines. When RemoveLineBreaks is chosen as well, its
                // stage is in the plan twice, the second time after StripEightBit.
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
        // The dropped stage stays in the array, but the count hides it. RemoveLineBreaks with
        // AddQuoteMarks, keeping the structure, ends with no stage, width 0 and quote set. If
        // StripEightBit is chosen too, the joining is not last and stays a stage. With the
        // reformatting chosen it also stays, as the plan has room for one rewrapping only.
        --plan.stageCount;
        plan.rewrap = ChainPlan::Rewrap::KeepingStructure;
        plan.width = 0;
    }
    // Worked out last, because it reads the final rewrap: a joining just moved to the tail can
    // leave the decoding as last stage, yet the chain does not end with it.
    plan.endsDecodingQuotedPrintable = plan.stageCount > 0 &&
                                       plan.stages[plan.stageCount - 1].operation == Operation::DecodeQuotedPrintable &&
                                       plan.rewrap == ChainPlan::Rewrap::None && !plan.quote;
    return plan;
}

namespace {

// A chain's result gathered whole, as a packed text: the units that the tail writes and, in
// their order, the forms of the foreign characters that they hold, the quote symbol's among the
// text's.
class Gathered final : public PackedOutput {
public:
    // Next() uses up the forms, but the symbol is written once for each line, so its forms are
    // copied out here to be given again each time.
    Gathered(ForeignForms& foreign, const Text& symbol) : foreign_(foreign) {
        PackedText packed = Pack(symbol);
        symbol_ = std::move(packed.bytes);
        while (!packed.foreign.Empty()) symbolForms_.push_back(std::string(packed.foreign.Next()));
    }

    void Put(std::string_view units) override {
        Append(units);
        if (foreign_.Empty()) return;
        for (std::size_t k = FindUnit(units, kStandIn, 0); k < units.size(); k = FindUnit(units, kStandIn, k + 1))
            result_.foreign.AppendForm(foreign_.Next());
    }
    // The symbol brings its own forms and leaves foreign_ alone; taking them from there would
    // shift the form of every later foreign character in the text.
    void PutSymbol() override {
        Append(symbol_.View());
        for (const std::string& form : symbolForms_) result_.foreign.AppendForm(form);
    }
    bool Ok() const override { return true; }

    PackedText Take() && { return std::move(result_); }

private:
    void Append(std::string_view units) {
        Units<char>& bytes = result_.bytes;
        // Growing to at least twice the capacity keeps the copying linear over many small pieces.
        // With 90 of 100 units used, 20 more ask for max(110, 200) = 200.
        if (bytes.capacity() - bytes.size() < units.size())
            bytes.Reserve(std::max(bytes.size() + units.size(), 2 * bytes.capacity()));
        bytes.Append(units.data(), units.size());
    }

    // Refers to the packed text's own forms and uses them up, so that text must outlive this
    // object.
    ForeignForms& foreign_;
    Units<char> symbol_;
    std::vector<std::string> symbolForms_;
    PackedText result_;
};

// Runs a plan on a text: its stages in place on the packed text, then its tail, if any, into a
// text gathered whole.
Text RunPlan(const ChainPlan& plan, Text text, const Text& quoteSymbol, LineEnd breaks) {
    PackedText packed = Pack(std::move(text));
    // With false, UTF-8 bytes are not left in the packed text, which Unpack would read as
    // Windows-1252; the returned flag is then false and can be ignored.
    RunPackedStages(plan, packed, false);
    if (plan.rewrap == ChainPlan::Rewrap::None && !plan.quote) return Unpack(std::move(packed));
    ChainTail tail(plan, quoteSymbol, breaks);
    // Made after the stages, which may replace the forms, and from the same packed text whose
    // units the tail reads.
    Gathered gathered(packed.foreign, quoteSymbol);
    tail.Write(packed.bytes.View(), gathered);
    PackedText result = std::move(gathered).Take();
    // Hands on the block of the original wide units, which Unpack reuses if the result is wide.
    result.spare = std::move(packed.spare);
    return Unpack(std::move(result));
}

// The plan of a tail alone, after the given stage.
ChainPlan TailPlan(ChainPlan::Rewrap rewrap, int width, std::optional<Operation> stage = std::nullopt) {
    ChainPlan plan;
    if (stage) plan.stages[plan.stageCount++] = {*stage};
    plan.rewrap = rewrap;
    plan.width = width;
    return plan;
}

// A single operation that never lengthens the text.
Text RunStage(Operation operation, Text text) {
    ChainPlan plan;
    plan.stages[plan.stageCount++] = {operation};
    // A plan without a tail returns before the symbol and the line end form are used, so their
    // values here have no effect.
    return RunPlan(plan, std::move(text), Text(), LineEnd::CrLf);
}

}  // namespace

Text RunChain(const OperationSet& chosen, Text text, const Options& options) {
    // A statement of its own: inside the call below, the text could be moved from before it is
    // read, as the order of arguments is not fixed.
    const LineEnd breaks = FirstLineEnd(text);
    return RunPlan(PlanChain(chosen, options), std::move(text), options.QuoteSymbol, breaks);
}

Text RunOperation(Operation operation, Text text, const Options& options) {
    OperationSet chosen{};
    chosen[static_cast<std::size_t>(operation) - 1] = true;
    return RunChain(chosen, std::move(text), options);
}

Text AddQuoteMarks(const Text& text, const Text& quoteSymbol) {
    ChainPlan plan;
    plan.quote = true;
    return RunPlan(plan, text, quoteSymbol, LineEnd::CrLf);
}
Text RemoveQuoteMarks(Text text) { return RunStage(Operation::RemoveQuoteMarks, std::move(text)); }
Text JoinLines(Text text) {
    PackedText packed = Pack(std::move(text));
    packed.bytes.SetSize(JoinLines(packed.bytes.View(), packed.bytes.data()));
    return Unpack(std::move(packed));
}
Text RemoveLineBreaks(Text text) { return RunStage(Operation::RemoveLineBreaks, std::move(text)); }
Text RemoveSoftBreaks(Text text) { return RunStage(Operation::RemoveSoftBreaks, std::move(text)); }
Text DecodeHtmlEntities(Text text) { return RunStage(Operation::DecodeHtmlEntities, std::move(text)); }
Text DecodeQuotedPrintable(Text text) { return RunStage(Operation::DecodeQuotedPrintable, std::move(text)); }
Text StripEightBit(Text text) { return RunStage(Operation::StripEightBit, std::move(text)); }

LineEnd FirstLineEnd(const Text& text) {
    return text.Visit([](auto in) { return FirstLineEnd(in); });
}

// There is no joining stage here: the filling gets the text's line ends as they stand.
Text FillLines(const Text& text, int width, LineEnd breaks) {
    return RunPlan(TailPlan(ChainPlan::Rewrap::Fill, ClampLineWidth(width)), text, Text(), breaks);
}

Text ReformatParagraphs(Text text, int width, std::optional<LineEnd> breaks) {
    // Read before the text is moved and its lines are joined; afterwards the first line end might
    // be gone.
    const LineEnd form = breaks.value_or(FirstLineEnd(text));
    return RunPlan(TailPlan(ChainPlan::Rewrap::Fill, ClampLineWidth(width), Operation::RemoveLineBreaks),
                   std::move(text), Text(), form);
}

Text RemoveLineBreaksKeepingStructure(const Text& text) {
    // The width 0 goes in directly, since ClampLineWidth would make it 1 and wrap the lines
    // instead of only joining them.
    return RunPlan(TailPlan(ChainPlan::Rewrap::KeepingStructure, 0), text, Text(), LineEnd::CrLf);
}

Text ReformatParagraphsKeepingStructure(const Text& text, int width, std::optional<LineEnd> breaks) {
    // No RemoveLineBreaks stage goes before: it would take away the quote marks and line ends that
    // show the structure. The text is copied, not moved, so its first line end can be read within
    // the same call.
    return RunPlan(TailPlan(ChainPlan::Rewrap::KeepingStructure, ClampLineWidth(width)), text, Text(),
                   breaks.value_or(FirstLineEnd(text)));
}

}  // namespace tes
