// The packed text (text/Packed.h): every operation that it runs, and every chain of them, gives
// the result that it gives on a Text, whether the foreign characters come with the input, from
// the decodings, or go with the transliteration; at every processor level.
#include <gtest/gtest.h>

#include "AtEachLevel.h"
#include "Notation.h"
#include "Packed.h"

namespace tes::test {
namespace {

PackedText Pack(std::string_view utf8) {
    Text::Utf8Error error{};
    std::optional<PackedText> packed = PackUtf8(Units<char>(utf8), &error);
    if (!packed) throw std::invalid_argument("not UTF-8 at " + std::to_string(error.offset));
    return std::move(*packed);
}

// The operations that a packed text runs in place.
constexpr Operation kInPlace[] = {Operation::RemoveQuoteMarks,   Operation::RemoveLineBreaks,
                                  Operation::RemoveSoftBreaks,   Operation::DecodeHtmlEntities,
                                  Operation::DecodeQuotedPrintable, Operation::StripEightBit};

// Texts in UTF-8: foreign characters first, last, side by side and beside each operation's
// special characters; decodings that give them between those of the input; letters that the
// transliteration turns into Windows-1252 ones, and others that it keeps.
const std::string kTexts[] = {
    "",
    "\u2603",
    "\U0001F600\u0142",
    ">\u2603\r\n>>\u2603 a\r\n\r\n\u2603",
    "> caf\u00e9 \U0001F600\r\n> \u0142\u00f3d\u017a\n>> \u2192 x\n\nz",
    "&#x1F600; &nGt; \u2192 &eacute;&#322;\u2603&amp; &\u2603; &#\u2603;",
    std::string(70, 'x') + "&#x2192;" + std::string(70, 'y') + "\u2603&lowast;&#8364;" + std::string(140, 'z') +
        "&Xi;\u2603",
    "\u2192 =C5=82 =E9 =?UTF-8?Q?=C5=82?= \u2192=\r\n> x =\u2603 =C5=\r\n=82\u2603",
    "> a =C5=\r\n> =82 \u2603=\r\n> b",
    "=C5=82=C3=B3d=C5=BA =E2=86=92=\r\n=F0=9F=98=80",
    "caf=E9 =C5=82 \u0141",
    "\u0142a=\r\nb \u2603 >> c\r\n\r\n\r\nd\u2603=\n\u2603",
    "\u0141\u00f3d\u017a \u1E9E\u0110 \u2603 \u00c6\u0153",
    "=?UTF-8?B?w6nFgg==?= =?UTF-8?Q?=E2=86=92?=\r\n =?ISO-8859-1?Q?=E9?=",
};

class PackedAtLevel : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, PackedAtLevel, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(PackedAtLevel, EveryOperationGivesTheResultOfTheText) {
    for (const std::string& text : kTexts) {
        EXPECT_EQ(Unpack(Pack(text)).ToUtf8(), text);
        for (const Operation operation : kInPlace) {
            PackedText packed = Pack(text);
            RunPackedOperation(operation, packed);
            const Text expected = RunOperation(operation, U8(text), {});
            EXPECT_EQ(packed.IsWide(), expected.IsWide()) << static_cast<int>(operation) << ": " << text;
            EXPECT_EQ(Unpack(std::move(packed)).ToUtf8(), expected.ToUtf8()) << static_cast<int>(operation) << ": " << text;
        }
    }
}

TEST_P(PackedAtLevel, EveryChainGivesTheResultOfTheText) {
    for (const std::string& text : kTexts) {
        for (unsigned mask = 1; mask < 1u << std::size(kInPlace); ++mask) {
            OperationSet chosen{};
            for (std::size_t k = 0; k < std::size(kInPlace); ++k)
                if (mask >> k & 1) chosen[static_cast<std::size_t>(kInPlace[k]) - 1] = true;
            PackedText packed = Pack(text);
            EXPECT_FALSE(RunPackedStages(PlanChain(chosen, {}), packed, false));
            EXPECT_EQ(Unpack(std::move(packed)).ToUtf8(), RunChain(chosen, U8(text), {}).ToUtf8())
                << "chain " << mask << ": " << text;
        }
    }
}

TEST_P(PackedAtLevel, ManyForeignCharactersKeepTheirOrder) {
    // More forms than a block holds, with decodings that give others among them, and letters
    // that the transliteration takes out of their midst.
    std::string text;
    for (int k = 0; k < 30000; ++k) {
        text += k % 3 == 0 ? "\u0142" : k % 3 == 1 ? "\U0001F600" : "\u4E2D";
        text += k % 5 == 0 ? "&#" + std::to_string(0x2190 + k % 50) + ";" : " ";
        if (k % 7 == 0) text += "=C5=82";
    }
    for (const Operation operation : kInPlace) {
        PackedText packed = Pack(text);
        RunPackedOperation(operation, packed);
        EXPECT_TRUE(Unpack(std::move(packed)).ToUtf8() == RunOperation(operation, U8(text), {}).ToUtf8())
            << static_cast<int>(operation);
    }
}

TEST(Packed, BadUtf8IsFoundWhereItIs) {
    struct {
        std::string bytes;
        std::size_t offset;
    } const cases[] = {
        {"ab\xC3(", 2},
        {"\u2603\xFF", 3},
        {"\xE2\x82", 0},
        {"a\u0142\xED\xA0\x80", 3},
    };
    for (const auto& c : cases) {
        Text::Utf8Error error{};
        EXPECT_FALSE(PackUtf8(Units<char>(std::string_view(c.bytes)), &error));
        EXPECT_EQ(error.offset, c.offset) << Show(c.bytes);
    }
}

}  // namespace
}  // namespace tes::test
