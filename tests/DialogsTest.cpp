// The dialogs' logic without windows: what Ok stores, where the help file is, the link label's
// address, shadow and fitting, and the About box's stored link.
#include <gtest/gtest.h>

#include "Notation.h"
#include "Link.h"
#include "Settings.h"

namespace tes::test {
namespace {

// Widths are held between 50 and 100. The eleven-digit row does not fit in 32 bits, so it must end
// at 100 instead of wrapping round. " 72" gives 50, not 72: a leading space is not skipped, while
// a leading plus and leading zeros are accepted.
TEST(OptionsOk, LineWidthIsBroughtIntoRange) {
    struct Case {
        const char* field;
        std::int32_t width;
    };
    const Case cases[] = {{"72", 72},  {"80", 80},  {"150", 100}, {"20", 50},   {"", 50},        {"-", 50},
                          {"+", 50},   {"+80", 80}, {"-80", 50},  {"0080", 80}, {"99999999999", 100},
                          {"50", 50},  {"100", 100}, {"7a", 50},  {" 72", 50},  {"000", 50}};
    // All rows share this one line, so the streamed field is what tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(LineWidthFromField(c.field), c.width) << '"' << c.field << '"';
}

TEST(OptionsOk, AnEmptySymbolKeepsTheCurrentOne) {
    EXPECT_EQ(QuoteSymbolFromField(T(">>"), T(">␣")), T(">>"));
    EXPECT_EQ(QuoteSymbolFromField(T("␣|␣"), T(">␣")), T("␣|␣"));  // spaces as typed
    // Only an empty field falls back to the second argument, the symbol in use.
    EXPECT_EQ(QuoteSymbolFromField(T(""), T(">␣")), T(">␣"));
}

TEST(Help, FileIsBesideTheProgramWithOneBackslash) {
    struct Case {
        const char* program;
        const char* folder;
    };
    // The root case gives "C:" without its backslash, so that joining the help file's name with
    // one backslash does not double it. Both backslashes before the name go in the third row, and
    // a bare name gives an empty folder.
    const Case cases[] = {{"C:\\Programmes\\Tessarel\\Tessarel.exe", "C:\\Programmes\\Tessarel"},
                          {"C:\\Tessarel.exe", "C:"},
                          {"\\\\serveur\\partage\\\\Tessarel.exe", "\\\\serveur\\partage"},
                          {"Tessarel.exe", ""}};
    for (const Case& c : cases) EXPECT_EQ(ProgramDir(c.program), c.folder) << c.program;
    EXPECT_EQ(HelpFile("C:\\Tessarel.exe"), "C:\\Tessarel.chm");
    EXPECT_EQ(StripTrailingBackslashes("C:\\a\\\\\\"), "C:\\a");
    // A text of nothing but backslashes strips down to empty, so the stripping has to stop at the
    // start of the string.
    EXPECT_EQ(StripTrailingBackslashes("\\\\"), "");
}

TEST(Dialogs, OpenBelowTheToolBarUnderTheSeparator) {
    const DialogPlacement placement{.mainLeft = 100, .mainTop = 50, .smallCaption = 17, .frame = 4,
                                    .panelHeight = 48, .separatorLeft = 590};
    // Across: 100 + 4 + 590 - 450 = 244, which puts the right edge of a dialog 450 wide at 694,
    // level with the separator. Down: 50 + 17 + 4 + 48 = 119, then a gap of 10 gives 129.
    EXPECT_EQ(PlaceDialog(placement, 450), (std::pair{100 + 4 + 590 - 450, 50 + 17 + 4 + 48 + 10}));
}

TEST(LinkLabel, AddressFollowsTypePrefixAndFile) {
    struct Case {
        LinkTarget target;
        std::optional<std::string> link;
    };
    // With the second field false the address stands as typed and the type is ignored: the Mailto
    // row keeps its https address. A file name is joined on with a slash. With the last field
    // false there is no link, even for a complete address.
    const Case cases[] = {
        {{URLType::Http, true, "exemple.fr", "", true}, "http://exemple.fr"},
        {{URLType::Mailto, true, "moi@exemple.fr", "", true}, "mailto:moi@exemple.fr"},
        {{URLType::Mailto, false, "https://exemple.fr", "", true}, "https://exemple.fr"},
        {{URLType::Ftp, true, "exemple.fr", "lisez.txt", true}, "ftp://exemple.fr/lisez.txt"},
        {{URLType::Http, true, "exemple.fr", "", false}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkOf(c.target), c.link);
    const std::pair<URLType, const char*> prefixes[] = {
        {URLType::File, "file://"},     {URLType::Ftp, "ftp://"},   {URLType::Gopher, "gopher://"},
        {URLType::Http, "http://"},     {URLType::Https, "https://"}, {URLType::Mailto, "mailto:"},
        {URLType::News, "news:"},       {URLType::Telnet, "telnet:"}, {URLType::Wais, "wais:"}};
    for (const auto& [type, prefix] : prefixes) EXPECT_EQ(Prefix(type), prefix);
}

TEST(LinkLabel, ShadowAndFitting) {
    const Box box{1, 1, 41, 15};
    // For LeftTop the text moves by the offset and the shadow keeps the box; for RightBottom the
    // text stays and the shadow moves, so the union grows from 41, 15 to 43, 17.
    const ShadowPlaces leftTop = PlaceShadow(box, ShadowPosition::LeftTop, 1);
    EXPECT_EQ(leftTop.text, (Box{2, 2, 42, 16}));
    EXPECT_EQ(leftTop.shadow, box);
    const ShadowPlaces rightBottom = PlaceShadow(box, ShadowPosition::RightBottom, 2);
    EXPECT_EQ(rightBottom.Union(), (Box{1, 1, 43, 17}));
    // A shadow of 2 at the lower right: 2 pixels wider and higher than without a shadow.
    const Box bounds{56, 110, 63, 124};
    // An offset of 0 serves as the baseline: comparing differences leaves out whatever margin the
    // fitting adds.
    const Box plain = FitToText(bounds, PlaceShadow(box, ShadowPosition::RightBottom, 0).Union(), Alignment::Left);
    const Box shadowed = FitToText(bounds, rightBottom.Union(), Alignment::Left);
    EXPECT_EQ(shadowed.right - shadowed.left, plain.right - plain.left + 2);
    EXPECT_EQ(shadowed.bottom - shadowed.top, plain.bottom - plain.top + 2);
    EXPECT_EQ(plain.left, 56);
    // Right-aligned: the right edge stays, however the caption grows.
    const Box right = FitToText(bounds, box, Alignment::Right);
    EXPECT_EQ(right.right, bounds.right);
    // Fits again from the box already fitted, so an edge that drifted between two captions would
    // show here.
    EXPECT_EQ(FitToText(right, Box{1, 1, 81, 15}, Alignment::Right).right, bounds.right);
}

TEST(AboutBox, LinkComesBackFromItsScrambledForm) {
    constexpr ScrambledLink stored = ScrambleLink("tessarel.fr", 0x5A);
    // The length byte comes first and is stored unscrambled: "tessarel.fr" has 11 characters.
    EXPECT_EQ(stored[0], 11);
    EXPECT_NE(stored[1], 't');
    EXPECT_EQ(UnscrambleLink(stored, 0x5A), "tessarel.fr");
    EXPECT_EQ(UnscrambleLink(ScrambleLink("", 0x5A), 0x5A), "");
    EXPECT_EQ(UnscrambleLink(kAboutLink, kAboutLinkKey), "example.org");
    ScrambledLink tooLong = stored;
    tooLong[0] = 200;  // a length byte beyond the capacity reads no further than it
    // Holds only while kLinkCapacity is at most 200, the length forged above.
    EXPECT_EQ(UnscrambleLink(tooLong, 0x5A).size(), kLinkCapacity);
}

}  // namespace
}  // namespace tes::test
