// The text carrier: every character comes back out as it went in.
#include <gtest/gtest.h>

#include "AtEachLevel.h"
#include "Notation.h"
#include "RichText.h"
#include "Text.h"

namespace tes::test {
namespace {

TEST(Text, StaysBytesWhileWindows1252HoldsEveryCharacter) {
    const Text t = U8("caf\u00e9 \u20ac \u0081\u008D\u008F\u0090\u009D");
    ASSERT_FALSE(t.IsWide());
    EXPECT_EQ(t.Bytes(), "caf\xE9 \x80 \x81\x8D\x8F\x90\x9D");
    EXPECT_EQ(t.ToUtf8(), "caf\u00e9 \u20ac \u0081\u008D\u008F\u0090\u009D");
}

TEST(Text, KeepsForeignCharactersAsOneUnitEach) {
    // Polish, Greek, Cyrillic, an arrow, CJK, an emoji (outside the BMP), and a C1 control
    // that Windows-1252 gives no byte (U+0080: its byte 0x80 is the euro sign).
    const std::string utf8 = "\u0142\u03b1\u0436\u2192\u4e2d\U0001F600\u0080\u20ac";
    const Text t = U8(utf8);
    ASSERT_TRUE(t.IsWide());
    EXPECT_EQ(t.Length(), 8u);
    EXPECT_EQ(t.Wide()[7], U'\x80');  // the euro sign is its byte
    EXPECT_EQ(t.Wide()[6], kForeignBase + 0x80);
    EXPECT_EQ(t.ToUtf8(), utf8);
    EXPECT_EQ(Text::FromUtf16(t.ToUtf16()), t);
}

TEST(Text, RoundTripsUtf16IncludingLoneSurrogates) {
    const std::u16string samples[] = {
        u"", u"plain", u"\u00e9\u20ac\u0081", u"\U0001F600x", std::u16string{char16_t(0xD800), u'a'},
        std::u16string{u'b', char16_t(0xDC00)}, std::u16string{char16_t(0xDC00), char16_t(0xD800)},
    };
    for (const std::u16string& s : samples) EXPECT_EQ(Text::FromUtf16(s).ToUtf16(), s);
}

TEST(Text, NamesTheOffsetOfBadUtf8) {
    struct {
        std::string input;
        std::size_t offset;
    } const cases[] = {
        {"ab\xFF", 2},           {"\xC3", 0},         {"a\xC0\xAF", 1},  // truncated, overlong
        {"xy\xED\xA0\x80", 2},  // a surrogate
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"ok\xE2\x82", 2},
    };
    for (const auto& c : cases) {
        Text::Utf8Error error{};
        EXPECT_FALSE(Text::FromUtf8(c.input, &error));
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_FALSE(Text::FromUtf8(Units<char>(std::string_view(c.input)), &error));
        EXPECT_EQ(error.offset, c.offset);
    }
}

TEST(Text, DecodesUtf8InPlaceOrWideAlike) {
    for (const std::string s : {"", "a\u00e9\u20ac", "\u0142\u00e9", "\U0001F600"}) {
        const auto fromView = Text::FromUtf8(std::string_view(s));
        const auto inPlace = Text::FromUtf8(Units<char>(std::string_view(s)));
        ASSERT_TRUE(fromView && inPlace);
        EXPECT_EQ(*fromView, *inPlace);
        EXPECT_EQ(inPlace->ToUtf8(), s);
    }
}

class Utf8AtLevel : public AtEachLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, Utf8AtLevel, testing::ValuesIn(kLevels), LevelTestName);

TEST_P(Utf8AtLevel, DecodesInPlaceAndWritesBackAlikeAtEveryOffset) {
    // Two-byte letters, which the block-wise paths take, beside three-byte signs, a character
    // beyond Windows-1252 and a bad byte, at every offset of a block: in place or not, the same
    // text; the text written back is the input; a failure leaves the buffer as it was.
    const std::string sample = "caf\u00e9 cr\u00e8me \u00e0 12\u00a0\u20ac \u2014 l\u2019\u00e9t\u00e9 \u00ff\u00c0";
    for (std::size_t offset = 0; offset < 40; ++offset) {
        for (const std::string& s : {std::string(offset, 'x') + sample + sample, std::string(offset, 'y') + sample + "\u0142" + sample,
                                     std::string(offset, 'z') + sample + "\xE9 " + sample}) {
            const auto fromView = Text::FromUtf8(std::string_view(s));
            Units<char> buffer{std::string_view(s)};
            const auto inPlace = Text::FromUtf8(std::move(buffer));
            ASSERT_EQ(fromView.has_value(), inPlace.has_value()) << offset;
            if (!inPlace) {
                EXPECT_EQ(buffer.View(), s) << offset;
                continue;
            }
            EXPECT_EQ(*fromView, *inPlace) << offset;
            EXPECT_EQ(inPlace->ToUtf8(), s) << offset;
        }
    }
}

TEST(Text, MapsEveryByteToUnicodeAndBack) {
    for (int b = 1; b < 256; ++b) {
        const char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(UnicodeToCp1252(cp), b);
    }
    EXPECT_EQ(UnicodeToCp1252(0x80), -1);
    EXPECT_EQ(UnicodeToCp1252(0x2192), -1);
}

TEST(RichText, CarriesEveryCharacterOfTheText) {
    struct {
        const char* text;  // UTF-8
        const char* body;  // what follows the header
    } const cases[] = {
        {"caf\u00e9 & th\u00e9", "caf\\u233? & th\\u233?}"},
        {"\u017a\u0142 \U0001F600", "\\u378?\\u322? \\u-10179?\\u-8704?}"},
        {"a\r\nb\nc\rd\te", "a\\par\nb\\par\nc\\par\nd\\tab e}"},
        {"{\\}<b>\u2019", "\\{\\\\\\}<b>\\u8217?}"},
    };
    for (const auto& c : cases) {
        const std::string rtf = RichTextOf(U8(c.text), "Courier New", 20);
        EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
        EXPECT_NE(rtf.find("{\\f0\\fnil Courier New;}"), std::string::npos);
        EXPECT_EQ(rtf.substr(rtf.find("\\fs20 ") + 6), c.body) << c.text;
    }
}

}  // namespace
}  // namespace tes::test
