// The eight operations on whole texts, their numbers and the custom chain's order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Text.h"
#include "Transforms.h"

namespace tes {

// The operations, numbered by their place on the tool bar (and in the custom chain).
enum class Operation : int {
    RemoveQuoteMarks = 1,
    RemoveLineBreaks = 2,
    RemoveSoftBreaks = 3,
    DecodeHtmlEntities = 4,
    DecodeQuotedPrintable = 5,
    StripEightBit = 6,
    ReformatParagraphs = 7,
    AddQuoteMarks = 8,
};
inline constexpr int kOperationCount = 8;

// Everything that is said about an operation, in one row: its name for the command-line
// filter (and for the tests' driver), its button's picture, hint and spoken name, what is said
// once it has run, its item in the custom button's menu with the registry value that keeps the
// choice, and its section of the help. Texts are UTF-8.
struct OperationInfo {
    Operation operation;
    std::string_view name;
    // The button's picture: a text before and after the operation, side by side; none for the
    // reformatting, whose picture shows the line width in use.
    std::string_view pictureBefore, pictureAfter;
    std::string_view hint;  // the status bar shows the part after "|"
    std::string_view label;  // the button's name, as a screen reader says it
    std::string_view done;   // said once it has run
    std::string_view brief;  // the same in a word or two, in a list of what the automatic mode did
    // The custom button's menu item; "%d" in the reformatting's item stands for the line width.
    std::string_view chainItem;
    std::string_view chainValue;  // under the custom button's registry key
    std::string_view helpAnchor;  // in the help's page of the operations
};
extern const std::array<OperationInfo, kOperationCount> kOperations;
inline const OperationInfo& Info(Operation operation) { return kOperations[static_cast<std::size_t>(operation) - 1]; }

// The settings that the operations read.
struct Options {
    std::int32_t LineWidth = 72;
    Text QuoteSymbol = Text::FromCp1252("> ");
    // RemoveLineBreaks and ReformatParagraphs keep the message's structure (Structure.h).
    bool KeepStructure = false;
};

// The single-text operations take their text by value: pass a temporary to let them work in
// place.

// FillLines works for widths of 1 to 253; a stored width outside is brought to the nearer end.
int ClampLineWidth(std::int32_t lineWidth);

Text AddQuoteMarks(const Text& text, const Text& quoteSymbol);
Text RemoveQuoteMarks(Text text);
Text JoinLines(Text text);
Text RemoveLineBreaks(Text text);  // JoinLines(RemoveQuoteMarks(text))
Text RemoveSoftBreaks(Text text);
Text DecodeHtmlEntities(Text text);
Text DecodeQuotedPrintable(Text text);
// What the quoted-printable decoding makes of a text of codes alone: 7-bit bytes with no encoded
// word, so that each of its encoded bytes comes from a code. The bytes become, in place, those
// that the codes give: the result's UTF-8 form when they are valid UTF-8, its Windows-1252
// bytes when not. No: any other text, left as it is, is decoded as its codes spell
// (IsUtf8Coded).
enum class CodesAlone { No, Utf8, Windows1252 };
CodesAlone DecodeCodesAlone(Units<char>& bytes);
Text StripEightBit(Text text);
// The form of the text's first line end; CR LF when it has none. The line ends that an
// operation writes anew take the form of the text that the click, the chain or the filter
// started from.
LineEnd FirstLineEnd(const Text& text);
Text FillLines(const Text& text, int width, LineEnd breaks);  // width is clamped to 1..253
// FillLines(RemoveLineBreaks(text), width), its breaks in the form of text's first line end or
// of breaks when given.
Text ReformatParagraphs(Text text, int width, std::optional<LineEnd> breaks = std::nullopt);

// RemoveLineBreaks and ReformatParagraphs keeping the message's structure (Structure.h): quote
// levels, lists, preformatted lines and the signature stay.
Text RemoveLineBreaksKeepingStructure(const Text& text);
Text ReformatParagraphsKeepingStructure(const Text& text, int width, std::optional<LineEnd> breaks = std::nullopt);

// Runs one operation, consuming the text so that stages that shrink it work in place: the chain
// of that operation alone.
Text RunOperation(Operation operation, Text text, const Options& options);

// A set of operations, indexed by number less one.
using OperationSet = std::array<bool, kOperationCount>;
// The order in which the custom chain runs the chosen operations: their numbers, except that
// RemoveLineBreaks comes after the soft-break removal and the two decodings. Joined first, the
// lines would turn each soft break "=" CR LF into "= ", which no decoding removes.
inline constexpr std::array<Operation, kOperationCount> kChainOrder{
    Operation::RemoveQuoteMarks,      Operation::RemoveSoftBreaks, Operation::DecodeHtmlEntities,
    Operation::DecodeQuotedPrintable, Operation::RemoveLineBreaks, Operation::StripEightBit,
    Operation::ReformatParagraphs,    Operation::AddQuoteMarks};
inline bool Chosen(const OperationSet& set, Operation operation) {
    return set[static_cast<std::size_t>(operation) - 1];
}

// How a chain of chosen operations runs, on a Text as on a packed one (Packed.h): first the
// stages that never lengthen the text, each on the whole text in turn, then the rewrapping and
// the quote marks, which lengthen it and so can be made a piece at a time as the result is
// written. The line ends written anew take the form of the text's first line end (FirstLineEnd).
struct ChainPlan {
    struct Stage {
        Operation operation;  // any but ReformatParagraphs and AddQuoteMarks
        bool keepingStructure = false;  // RemoveLineBreaks joins keeping the message's structure
    };
    std::array<Stage, kOperationCount> stages{};
    std::size_t stageCount = 0;
    // The last stage is the quoted-printable decoding, the rest of the chain empty: a text of
    // codes alone (DecodeCodesAlone) that decodes to UTF-8 may then be written as it is, for
    // output in UTF-8.
    bool endsDecodingQuotedPrintable = false;

    enum class Rewrap {
        None,
        Fill,              // FillLines, the lines already joined by the last stage
        KeepingStructure,  // RewrapKeepingStructure to width; width 0 joins the lines alone
    };
    Rewrap rewrap = Rewrap::None;
    int width = 0;       // clamped to 1..253, but 0 for the joining alone
    bool quote = false;  // AddQuoteMarks, last

    std::span<const Stage> Stages() const { return {stages.data(), stageCount}; }
};
// The plan of the chosen operations: in the chain's order (kChainOrder), the plain
// reformatting as the line joining followed by the filling, and the joining that keeps the
// structure left to the rewrapping when nothing follows it but the quote marks.
ChainPlan PlanChain(const OperationSet& chosen, const Options& options);

// Runs the chosen operations by their plan; new line ends take the form of the text's.
Text RunChain(const OperationSet& chosen, Text text, const Options& options);

}  // namespace tes
