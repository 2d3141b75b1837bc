// The dialogs' logic without windows: what Ok stores, where the help file is, the link label's
// shadow and fitting, and the About box's stored link.
#include <gtest/gtest.h>

#include "Notation.h"
#include "Link.h"
#include "Dialogs.h"

namespace tes::test {
namespace {

TEST(OptionsOk, LineWidthIsBroughtIntoRange) {
    struct Case {
        const char* field;
        std::int32_t width;
    };
    const Case cases[] = {{"72", 72},  {"80", 80},  {"150", 100}, {"20", 50},   {"", 50},        {"-", 50},
                          {"+", 50},   {"+80", 80}, {"-80", 50},  {"0080", 80}, {"99999999999", 100},
                          {"50", 50},  {"100", 100}, {"7a", 50},  {" 72", 50},  {"000", 50}};
    for (const Case& c : cases) EXPECT_EQ(LineWidthFromField(c.field), c.width) << '"' << c.field << '"';
}

TEST(OptionsOk, AnEmptySymbolKeepsTheCurrentOne) {
    EXPECT_EQ(QuoteSymbolFromField(T(">>"), T(">␣")), T(">>"));
    EXPECT_EQ(QuoteSymbolFromField(T("␣|␣"), T(">␣")), T("␣|␣"));  // spaces as typed
    EXPECT_EQ(QuoteSymbolFromField(T(""), T(">␣")), T(">␣"));
}

TEST(Help, FileIsBesideTheProgramWithOneBackslash) {
    struct Case {
        const char* program;
        const char* folder;
    };
    const Case cases[] = {{"C:\\Programmes\\Tessarel\\Tessarel.exe", "C:\\Programmes\\Tessarel"},
                          {"C:\\Tessarel.exe", "C:"},
                          {"\\\\serveur\\partage\\\\Tessarel.exe", "\\\\serveur\\partage"},
                          {"Tessarel.exe", ""}};
    for (const Case& c : cases) EXPECT_EQ(ProgramDir(c.program), c.folder) << c.program;
    EXPECT_EQ(HelpFile("C:\\Tessarel.exe"), "C:\\Tessarel.chm");
    EXPECT_EQ(StripTrailingBackslashes("C:\\a\\\\\\"), "C:\\a");
    EXPECT_EQ(StripTrailingBackslashes("\\\\"), "");
}

TEST(Dialogs, OpenBelowTheToolBarUnderTheSeparator) {
    const DialogPlacement placement{.mainLeft = 100, .mainTop = 50, .smallCaption = 17, .frame = 4,
                                    .panelHeight = 48, .separatorLeft = 590};
    EXPECT_EQ(PlaceDialog(placement, 450), (std::pair{100 + 4 + 590 - 450, 50 + 17 + 4 + 48 + 10}));
}

TEST(LinkLabel, ShadowAndFitting) {
    const Rect box{1, 1, 41, 15};
    const ShadowPlaces places = PlaceShadow(box, 1);
    EXPECT_EQ(places.text, (Rect{2, 2, 42, 16}));
    EXPECT_EQ(places.shadow, box);
    EXPECT_EQ(places.Union(), (Rect{1, 1, 42, 16}));
    // The label keeps its top left corner and takes the room measured, with the pixel that the
    // measure began in.
    const Rect bounds{56, 110, 63, 124};
    EXPECT_EQ(FitToText(bounds, places.Union()), (Rect{56, 110, 56 + 43, 110 + 17}));
}

TEST(AboutBox, LinkComesBackFromItsScrambledForm) {
    constexpr ScrambledLink stored = ScrambleLink("tessarel.fr", 0x5A);
    EXPECT_EQ(stored[0], 11);
    EXPECT_NE(stored[1], 't');
    EXPECT_EQ(UnscrambleLink(stored, 0x5A), "tessarel.fr");
    EXPECT_EQ(UnscrambleLink(ScrambleLink("", 0x5A), 0x5A), "");
    EXPECT_EQ(UnscrambleLink(kAboutLink, kAboutLinkKey), "example.org");
    ScrambledLink tooLong = stored;
    tooLong[0] = 200;  // a length byte beyond the capacity reads no further than it
    EXPECT_EQ(UnscrambleLink(tooLong, 0x5A).size(), kLinkCapacity);
}

}  // namespace
}  // namespace tes::test
