#include "Packed.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "HtmlEntities.h"
#include "Structure.h"
#include "Transforms.h"

namespace tes {

void ForeignForms::Append(char32_t codePoint) {
    char form[4];
    std::size_t length;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) codePoint = 0xFFFD;  // a lone surrogate has no UTF-8 form
    if (codePoint < 0x800) {
        form[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        form[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        length = 2;
    } else if (codePoint < 0x10000) {
        form[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        form[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        form[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        length = 3;
    } else {
        form[0] = static_cast<char>(0xF0 | (codePoint >> 18));
        form[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        form[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        form[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
        length = 4;
    }
    AppendForm(std::string_view(form, length));
}

void ForeignForms::AppendForm(std::string_view form) {
    if (blocks_.empty() || blocks_.back().size() + form.size() > kBlock) blocks_.emplace_back(kBlock);
    // A form has at most four bytes: copied one by one, faster than a call.
    Units<char>& block = blocks_.back();
    char* to = block.data() + block.size();
    for (const char c : form) *to++ = c;
    block.SetSize(block.size() + form.size());
    ++count_;
}

std::string_view ForeignForms::Next() {
    if (read_ == blocks_.front().size()) {
        blocks_.pop_front();
        read_ = 0;
    }
    const char* form = blocks_.front().data() + read_;
    const auto lead = static_cast<unsigned char>(form[0]);
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;  // no foreign character is ASCII
    read_ += length;
    --count_;
    return {form, length};
}

namespace {

// The code point of a foreign character's form: UTF-8, or a lone surrogate's in the same shape.
char32_t CodePointOfForm(std::string_view form) {
    const auto byte = [&form](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(form[k])); };
    switch (form.size()) {
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

}  // namespace

namespace {

// Keeps a foreign unit's character aside.
void KeepAside(char32_t unit, ForeignForms& foreign) {
    const char32_t codePoint = unit - kForeignBase;
    if (codePoint < 0xD800 || codePoint > 0xDFFF) return foreign.Append(codePoint);
    const char form[3] = {static_cast<char>(0xE0 | (codePoint >> 12)), static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (codePoint & 0x3F))};
    foreign.AppendForm(std::string_view(form, 3));
}

}  // namespace

PackedText Pack(Text text) {
    PackedText packed;
    if (!text.IsWide()) {
        packed.bytes = std::move(text).TakeBytes();
        return packed;
    }
    // The wide units' block is kept for the unpacking, which then writes where they were read.
    packed.spare = std::move(text).TakeWideUnits();
    const std::u32string_view units = packed.spare.View();
    const std::size_t n = units.size();
    packed.bytes.Reserve(n);
    char* out = packed.bytes.data();
    // Sixteen units a step, narrowed at once; a step that holds a foreign unit is looked at again.
    constexpr std::size_t kStep = 16;
    std::size_t k = 0;
    for (; k + kStep <= n; k += kStep) {
        char32_t all = 0;
        for (std::size_t j = 0; j < kStep; ++j) {
            out[k + j] = static_cast<char>(units[k + j]);
            all |= units[k + j];
        }
        if (all < kForeignBase) continue;
        for (std::size_t j = k; j < k + kStep; ++j) {
            if (units[j] < kForeignBase) continue;
            KeepAside(units[j], packed.foreign);
            out[j] = kStandIn;
        }
    }
    for (; k < n; ++k) {
        out[k] = static_cast<char>(units[k]);
        if (units[k] < kForeignBase) continue;
        KeepAside(units[k], packed.foreign);
        out[k] = kStandIn;
    }
    packed.bytes.SetSize(n);
    return packed;
}

std::optional<PackedText> PackUtf8(Units<char>&& utf8, Text::Utf8Error* error) {
    PackedText text;
    const std::string_view s = utf8.View();
    char* out = utf8.data();
    const std::size_t n = s.size();
    std::size_t i = 0, o = 0;
    auto bad = [&](std::size_t at) -> std::optional<PackedText> {
        if (error) error->offset = at;
        return std::nullopt;
    };
    while (true) {
        char32_t codePoint;
        std::size_t length = DecodeUtf8ToCp1252(s, i, out, o, codePoint);
        if (i == n) break;
        if (length == 0) return bad(i);
        // Characters that Windows-1252 lacks, and those among them, a character at a time until
        // a run of ASCII long enough for the blocks again.
        for (std::size_t ascii = 0; i < n && ascii < 16;) {
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                out[o++] = s[i++];
                ++ascii;
                continue;
            }
            ascii = 0;
            if (length == 0) {
                length = DecodeUtf8Sequence(s, i, codePoint);
                if (length == 0) return bad(i);
                if (const int byte = UnicodeToCp1252(codePoint); byte >= 0) {
                    out[o++] = static_cast<char>(byte);
                    i += length;
                    length = 0;
                    continue;
                }
            }
            // The form is kept before its stand-in is written: in place, it may take the form's
            // first byte.
            text.foreign.AppendForm(s.substr(i, length));
            out[o++] = kStandIn;
            i += length;
            length = 0;
        }
    }
    utf8.SetSize(o);
    text.bytes = std::move(utf8);
    return text;
}

namespace {

// The foreign forms around a decoding that may give foreign characters: the forms of the
// stand-ins that the text held go on, in their order, among those of the characters that the
// decoding gives. Nothing is rebuilt when the decoding gives none.
class FormsMerger final : public ForeignSink {
public:
    FormsMerger(ForeignForms& forms, const char* out) : forms_(forms), out_(out) {}

    // The decoding wrote out up to at, and now the stand-in of a character that it gives.
    void Put(std::size_t at, char32_t codePoint) override {
        Carry(at);
        merged_.Append(codePoint);
        from_ = at + 1;
        given_ = true;
    }

    // The decoding ended, having written written units.
    void Finish(std::size_t written) {
        if (!given_) return;
        Carry(written);
        forms_ = std::move(merged_);
    }

private:
    // Carries over the forms of the stand-ins that out holds from from_ to to, where it is final.
    void Carry(std::size_t to) {
        if (forms_.Empty()) return;
        const std::string_view written(out_, to);
        for (std::size_t k = FindUnit(written, kStandIn, from_); k < to; k = FindUnit(written, kStandIn, k + 1))
            merged_.AppendForm(forms_.Next());
    }

    ForeignForms& forms_;
    const char* out_;
    ForeignForms merged_;
    std::size_t from_ = 0;
    bool given_ = false;
};

// Runs a decoding kernel that takes a sink, in place.
template <class Kernel>
void DecodePacked(PackedText& text, Kernel kernel) {
    FormsMerger merger(text.foreign, text.bytes.data());
    const Decoded done = kernel(text.bytes.View(), text.bytes.data(), &merger);
    text.bytes.SetSize(done.written);
    merger.Finish(done.written);
}

// The quoted-printable decoding, as DecodeQuotedPrintable(Text) does it. A text of codes alone
// that decodes to UTF-8 is packed, or left as those bytes with keepUtf8: returns whether it was.
bool DecodeQuotedPrintablePacked(PackedText& text, bool keepUtf8) {
    if (!text.IsWide()) {
        switch (DecodeCodesAlone(text.bytes)) {
        case CodesAlone::Utf8:
            if (keepUtf8) return true;
            text = std::move(*PackUtf8(std::move(text.bytes)));
            return false;
        case CodesAlone::Windows1252: return false;
        case CodesAlone::No: break;
        }
    }
    const bool utf8 = IsUtf8Coded(text.bytes.View());
    QuotedLine line;
    DecodePacked(text, [utf8, &line](std::string_view in, char* out, ForeignSink* foreign) {
        return DecodeQuotedPrintable(in, out, utf8, line, foreign);
    });
    return false;
}

}  // namespace

void RunPackedOperation(Operation operation, PackedText& text) {
    Units<char>& bytes = text.bytes;
    auto inPlace = [&bytes](auto kernel) { bytes.SetSize(kernel(bytes.View(), bytes.data())); };
    switch (operation) {
    case Operation::RemoveQuoteMarks:
        inPlace([](std::string_view in, char* out) { return RemoveQuoteMarks(in, out); });
        return;
    case Operation::RemoveLineBreaks:
        inPlace([](std::string_view in, char* out) { return RemoveLineBreaks(in, out); });
        return;
    case Operation::RemoveSoftBreaks:
        inPlace([](std::string_view in, char* out) { return RemoveSoftBreaks(in, out); });
        return;
    case Operation::DecodeHtmlEntities:
        DecodePacked(text, [](std::string_view in, char* out, ForeignSink* foreign) {
            return DecodeHtmlEntities(in, out, foreign);
        });
        return;
    case Operation::DecodeQuotedPrintable: DecodeQuotedPrintablePacked(text, false); return;
    case Operation::StripEightBit: {
        inPlace([](std::string_view in, char* out) { return StripEightBit(in, out); });
        if (!text.IsWide()) return;
        // A foreign letter becomes its base letter, which takes its stand-in's place.
        ForeignForms kept;
        const std::string_view in = bytes.View();
        for (std::size_t k = FindUnit(in, kStandIn, 0); k < in.size(); k = FindUnit(in, kStandIn, k + 1)) {
            const std::string_view form = text.foreign.Next();
            char32_t unit = kForeignBase + CodePointOfForm(form);
            StripEightBit(std::u32string_view(&unit, 1), &unit);
            if (unit < kForeignBase)
                bytes.data()[k] = static_cast<char>(unit);
            else
                kept.AppendForm(form);
        }
        text.foreign = std::move(kept);
        return;
    }
    case Operation::ReformatParagraphs:
    case Operation::AddQuoteMarks: break;  // they lengthen the text
    }
}

bool RunPackedStages(const ChainPlan& plan, PackedText& text, bool forUtf8) {
    for (std::size_t k = 0; k < plan.stageCount; ++k) {
        const ChainPlan::Stage& stage = plan.stages[k];
        if (stage.keepingStructure) {
            // Whole: the stand-ins stay in their order.
            Units<char> joined;
            RewrapKeepingStructure(text.bytes.View(), 0, LineEnd::CrLf, joined);
            text.bytes = std::move(joined);
        } else if (k + 1 == plan.stageCount && plan.endsDecodingQuotedPrintable) {
            return DecodeQuotedPrintablePacked(text, forUtf8);
        } else {
            RunPackedOperation(stage.operation, text);
        }
    }
    return false;
}

Text Unpack(PackedText text) {
    if (!text.IsWide()) return Text::FromUnits(std::move(text.bytes));
    const std::string_view bytes = text.bytes.View();
    Units<char32_t> units = std::move(text.spare);
    units.Reserve(bytes.size());
    char32_t* out = units.data();
    for (std::size_t k = 0; k < bytes.size(); ++k) out[k] = Code(bytes[k]);
    for (std::size_t k = FindUnit(bytes, kStandIn, 0); k < bytes.size(); k = FindUnit(bytes, kStandIn, k + 1))
        out[k] = kForeignBase + CodePointOfForm(text.foreign.Next());
    units.SetSize(bytes.size());
    return Text::FromUnits(std::move(units));
}

namespace {

constexpr std::size_t kQuotedSize = std::size_t{1} << 20;  // units of a quoted piece, at most
constexpr std::size_t kPiece = std::size_t{1} << 20;       // units of text filled at once

}  // namespace

ChainTail::ChainTail(const ChainPlan& plan, const Text& quoteSymbol, LineEnd breaks)
    : rewrap_(plan.rewrap), width_(plan.width), breaks_(breaks), quote_(plan.quote) {
    if (rewrap_ == ChainPlan::Rewrap::Fill)
        filled_.Reserve(FillLinesSize(kPiece + static_cast<std::size_t>(width_) + 2, width_));
    // Pieces sized by their output: one with a line feed in every unit fits the buffer.
    const std::size_t length = quoteSymbol.Length();
    if (quote_ && !quoteSymbol.IsWide() && length > 0 && length < kQuotedSize / 1024) {
        narrow_ = quoteSymbol.Bytes();
        quotedPiece_ = (kQuotedSize - length) / (1 + length);
        quoted_.Reserve(kQuotedSize);
    }
}

// The quote marks depend on the line feeds alone, so pieces can be cut anywhere: each is quoted
// whole when the symbol has Windows-1252 bytes (its output then starts with a symbol that
// belongs to no line), or line by line.
void ChainTail::Quote(std::string_view units, PackedOutput& out) {
    if (!quote_) return out.Put(units);
    if (!narrow_.empty()) {
        for (std::size_t from = 0; from < units.size() && out.Ok(); from += quotedPiece_) {
            const std::string_view piece = units.substr(from, quotedPiece_);
            const std::size_t written = AddQuoteMarks(piece, narrow_, quoted_.data());
            out.Put(std::string_view(quoted_.data() + narrow_.size(), written - narrow_.size()));
        }
        return;
    }
    for (std::size_t from = 0; from < units.size() && out.Ok();) {
        const std::size_t lf = FindUnit(units, '\n', from);
        if (lf == units.size()) return out.Put(units.substr(from));
        out.Put(units.substr(from, lf + 1 - from));
        out.PutSymbol();
        from = lf + 1;
    }
}

void ChainTail::Write(std::string_view text, PackedOutput& out) {
    if (quote_) out.PutSymbol();
    switch (rewrap_) {
    case ChainPlan::Rewrap::None: return Quote(text, out);
    case ChainPlan::Rewrap::KeepingStructure: {
        const PieceSink<char> sink = [&](std::string_view piece) {
            if (out.Ok()) Quote(piece, out);
        };
        return RewrapKeepingStructure(text, width_, breaks_, sink);
    }
    case ChainPlan::Rewrap::Fill:
        for (std::size_t from = 0; from < text.size() && out.Ok();) {
            std::size_t written = 0;
            from = FillLinesFrom(text, from, std::min(text.size(), from + kPiece), width_, breaks_, filled_.data(),
                                 written);
            Quote(std::string_view(filled_.data(), written), out);
        }
        return;
    }
}

}  // namespace tes
