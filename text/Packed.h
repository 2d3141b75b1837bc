// A text packed one byte per character, as every operation holds it, for the window and the
// command-line filter alike.
//
// The text is Windows-1252 bytes in which each character that Windows-1252 lacks is the
// stand-in (Units.h), the characters themselves kept aside in their order as their UTF-8 forms.
// So a text costs no more than its UTF-8 form, however many of its characters Windows-1252
// lacks, where wide units cost four bytes a character. Every transformation treats a stand-in
// as the foreign character that it stands for and keeps foreign characters in their order, so
// the n-th stand-in of a result is the n-th character aside. The operations on a Text
// (Operations.h) pack it, run the same stages and tail, and unpack the result.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "Operations.h"
#include "Text.h"
#include "Units.h"

namespace tes {

// The UTF-8 forms of a packed text's foreign characters, in their order: read once, from the
// first on, each block of forms given back as soon as it has been read.
class ForeignForms {
public:
    bool Empty() const { return count_ == 0; }
    std::size_t Count() const { return count_; }
    void Append(char32_t codePoint);
    void AppendForm(std::string_view form);  // one character's UTF-8 form
    // The next character's form, until the next call; the blocks read through are given back.
    std::string_view Next();

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 16;
    std::deque<Units<char>> blocks_;
    std::size_t read_ = 0;  // in the first block
    std::size_t count_ = 0;
};

struct PackedText {
    Units<char> bytes;     // Windows-1252 bytes, kStandIn for each foreign character
    ForeignForms foreign;  // the foreign characters, in order
    // Room for its unpacking: the block of the wide units that it was packed from (Pack).
    Units<char32_t> spare;

    // Whether the text holds a character that Windows-1252 lacks.
    bool IsWide() const { return !foreign.Empty(); }
};

// Packs UTF-8 bytes in their own buffer, which holds no NUL; on a bad sequence returns nothing,
// its offset in error, the buffer's bytes then lost.
std::optional<PackedText> PackUtf8(Units<char>&& utf8, Text::Utf8Error* error = nullptr);

// Packs a text, its lone surrogates kept as characters of their own (in the form that UTF-8
// would give them, were it to allow them).
PackedText Pack(Text text);

// Runs an operation that never lengthens the text, any but ReformatParagraphs and
// AddQuoteMarks, in place: the result of RunOperation, packed.
void RunPackedOperation(Operation operation, PackedText& text);

// Runs a chain's stages (ChainPlan) on a packed text, in place, leaving the rewrapping and the
// quote marks to be made as the result is written. With forUtf8, a chain that ends decoding a
// text of codes alone that decodes to UTF-8 leaves those bytes as they are: then it returns
// true, the bytes being the result's UTF-8 form, not a packed text.
bool RunPackedStages(const ChainPlan& plan, PackedText& text, bool forUtf8);

// The text that a packed text stands for.
Text Unpack(PackedText text);

// Receives a chain's result a piece at a time (ChainTail).
class PackedOutput {
public:
    // Units of the result: its stand-ins stand for the text's foreign characters, in their order.
    virtual void Put(std::string_view units) = 0;
    // The quote symbol, which starts each line.
    virtual void PutSymbol() = 0;
    // False once nothing more is wanted.
    virtual bool Ok() const = 0;

protected:
    ~PackedOutput() = default;
};

// The stages that end a chain and lengthen the text, its rewrapping and its quote marks
// (ChainPlan), made a piece at a time as the result is written, so that it never sits whole in
// memory. The buffers of its pieces are taken when it is made; only the rewrapping that keeps
// the structure takes memory of its own as it writes.
class ChainTail {
public:
    ChainTail(const ChainPlan& plan, const Text& quoteSymbol, LineEnd breaks);
    // Writes a packed text's units through the stages to out, stopping early when out is no
    // longer Ok.
    void Write(std::string_view units, PackedOutput& out);

private:
    void Quote(std::string_view units, PackedOutput& out);

    ChainPlan::Rewrap rewrap_;
    int width_;
    LineEnd breaks_;
    bool quote_;
    std::string_view narrow_;     // the symbol's Windows-1252 bytes, when it has them and is short enough
    std::size_t quotedPiece_ = 0;  // units quoted at once with them, at most
    Units<char> filled_, quoted_;  // a piece of the filling and of the quoting
};

}  // namespace tes
