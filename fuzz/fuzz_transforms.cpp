// Every transformation on any input: the invariants of their contracts hold, and a foreign
// character behaves like an ordinary one that stays in place. Every processor level below the
// best gives the very same bytes as the best.
#include <algorithm>
#include <string>

#include "Check.h"
#include "Reference.h"
#include "text/CpuLevel.h"
#include "text/Operations.h"
#include "text/Transforms.h"

namespace {

std::string Without(std::string_view s, std::string_view drop) {
    std::string out;
    for (char c : s)
        if (drop.find(c) == std::string_view::npos) out += c;
    return out;
}

// '!' is no special character to any operation; on the wide side it becomes U+263A.
constexpr char kStandIn = '!';
constexpr char32_t kForeign = tes::kForeignBase + 0x263A;

std::u32string Widen(std::string_view s) {
    std::u32string out;
    for (char c : s) out += c == kStandIn ? kForeign : tes::Code(c);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 2) return 0;
    const int op = data[0] % tes::kOperationCount + 1;
    const int width = data[1] % 60 + 1;
    std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (char& c : input)
        if (c == 0) c = 1;  // a text holds no NUL
    const std::string_view in(input);

    tes::Options options;
    options.LineWidth = width;
    options.QuoteSymbol = tes::Text::FromCp1252(std::string(1 + data[1] % 3, '>'));
    const tes::Text result = tes::RunOperation(static_cast<tes::Operation>(op), tes::Text::FromCp1252(in), options);
    Check(!result.IsWide());
    const std::string_view out = result.Bytes();

    switch (static_cast<tes::Operation>(op)) {
    case tes::Operation::RemoveQuoteMarks:
    case tes::Operation::RemoveLineBreaks:
    case tes::Operation::RemoveSoftBreaks:
    case tes::Operation::DecodeQuotedPrintable:
        Check(out.size() <= in.size());
        break;
    case tes::Operation::DecodeHtmlEntities:
        break;
    case tes::Operation::StripEightBit: {
        Check(out.size() == in.size());
        const tes::Text again = tes::StripEightBit(result);
        Check(again.Bytes() == out);
        for (char c : out) {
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
    const std::string symbol(options.QuoteSymbol.Bytes());
    switch (static_cast<tes::Operation>(op)) {
    case tes::Operation::RemoveQuoteMarks: Check(out == reference::RemoveQuoteMarks(input)); break;
    case tes::Operation::RemoveLineBreaks:
        Check(out == reference::JoinLines(reference::RemoveQuoteMarks(input)));
        break;
    case tes::Operation::RemoveSoftBreaks: Check(out == reference::RemoveSoftBreaks(input)); break;
    case tes::Operation::DecodeHtmlEntities: Check(out == reference::DecodeHtmlEntities(input)); break;
    case tes::Operation::DecodeQuotedPrintable: Check(out == reference::DecodeQuotedPrintable(input)); break;
    case tes::Operation::StripEightBit: Check(out == reference::StripEightBit(input)); break;
    case tes::Operation::ReformatParagraphs:
        Check(out == reference::FillLines(reference::JoinLines(reference::RemoveQuoteMarks(input)), width));
        break;
    case tes::Operation::AddQuoteMarks: Check(out == reference::AddQuoteMarks(input, symbol)); break;
    }

    // FillLines alone: no line longer than the width, and nothing but spaces dropped and line
    // ends added.
    std::string filled(tes::FillLinesSize(in.size(), width), '\0');
    filled.resize(tes::FillLines(in, width, filled.data()));
    std::size_t column = 0;
    for (std::size_t i = 0; i < filled.size(); ++i) {
        if (filled[i] == '\r' && i + 1 < filled.size() && filled[i + 1] == '\n') {
            column = 0;
            ++i;
        } else {
            Check(++column <= static_cast<std::size_t>(width));
        }
    }
    Check(Without(filled, " \r\n") == Without(in, " \r\n"));
    Check(filled == reference::FillLines(input, width));

    // The same operation on wide units, with the stand-in turned into a foreign character.
    const tes::Text wide = tes::RunOperation(static_cast<tes::Operation>(op),
                                             tes::Text::FromUnits(tes::Units<char32_t>(std::u32string_view(Widen(in)))),
                                             options);
    // Back on the narrow side, the foreign characters are the stand-ins: none lost, none added,
    // each where the stand-in went. (A decoding may also produce the stand-in itself.)
    std::string back;
    std::size_t foreign = 0;
    wide.Visit([&](auto units) {
        for (auto u : units) {
            foreign += tes::Code(u) == kForeign;
            back += tes::Code(u) == kForeign ? kStandIn : static_cast<char>(tes::Code(u));
        }
    });
    Check(back == out);
    Check(foreign == static_cast<std::size_t>(std::count(input.begin(), input.end(), kStandIn)));

    // The narrow paths at each lower level.
    for (const tes::Level level : tes::kLevels) {
        if (level >= tes::BestLevel()) continue;
        const tes::ForcedLevel forced(level);
        const tes::Text atLevel =
            tes::RunOperation(static_cast<tes::Operation>(op), tes::Text::FromCp1252(in), options);
        Check(!atLevel.IsWide() && atLevel.Bytes() == out);
        std::string filledAtLevel(tes::FillLinesSize(in.size(), width), '\0');
        filledAtLevel.resize(tes::FillLines(in, width, filledAtLevel.data()));
        Check(filledAtLevel == filled);
    }
    return 0;
}
