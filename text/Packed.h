// A text packed one byte per character, as the command-line filter holds texts of any length.
//
// The text is Windows-1252 bytes in which each character that Windows-1252 lacks is the
// stand-in (Units.h), the characters themselves kept aside in their order as their UTF-8 forms.
// So a text costs no more than its UTF-8 form, however many of its characters Windows-1252
// lacks, where wide units cost four bytes a character. Every transformation treats a stand-in
// as the foreign character that it stands for and keeps foreign characters in their order, so
// the n-th stand-in of a result is the n-th character aside, and the operations on a packed text
// give the results of the same operations on a Text.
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

    // Whether the text holds a character that Windows-1252 lacks.
    bool IsWide() const { return !foreign.Empty(); }
};

// Packs UTF-8 bytes in their own buffer, which holds no NUL; on a bad sequence returns nothing,
// its offset in error, the buffer's bytes then lost.
std::optional<PackedText> PackUtf8(Units<char>&& utf8, Text::Utf8Error* error = nullptr);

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

}  // namespace tes
